/*
 * Joins text and device into what() as "text (device)", or the text alone without a device.
 */
#include "platform/scan/ScanError.h"

namespace scan {

ScanError::ScanError(Kind kind, const QString& text, const QString& device)
    : std::runtime_error((device.isEmpty() ? text : text + QStringLiteral(" (") + device + QStringLiteral(")")).toStdString()),
      m_kind(kind), m_text(text), m_device(device)
{
}

}  // namespace scan

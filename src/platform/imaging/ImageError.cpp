/*
 * Builds one line of text for both what() and message(), so the two agree; the file appears by
 * bare name, without its folder.
 */
#include "platform/imaging/ImageError.h"

#include <QFileInfo>

namespace imaging {

namespace {
QString describe(const QString& text, const QString& file, int page)
{
    QString out = text;
    // File a.tif and page 3 add " (a.tif, picture 3)"; with no file, the page is dropped too.
    if (!file.isEmpty())
        out += QStringLiteral(" (%1").arg(QFileInfo(file).fileName()) +
               (page > 0 ? QStringLiteral(", picture %1)").arg(page) : QStringLiteral(")"));
    return out;
}
}  // namespace

ImageError::ImageError(Kind kind, const QString& text, const QString& file, int page, int systemError)
    : std::runtime_error(describe(text, file, page).toStdString()),
      m_kind(kind), m_text(text), m_file(file), m_page(page), m_systemError(systemError)
{
}

QString ImageError::message() const { return describe(m_text, m_file, m_page); }

}  // namespace imaging

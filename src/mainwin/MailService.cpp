/*
 * This default implementation ignores the message and always reports failure.
 */
#include "mainwin/MailService.h"

bool MailService::Send(const MailMessage& /*message*/)
{
    return false;
}

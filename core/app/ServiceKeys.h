#pragma once

#include <QString>

// Identifiers and keys of the outside services, read from the services settings
// file; the defaults are placeholders of the right form for the stand-ins.
namespace ServiceKeys {

QString shareAppKey();
QString weChatAppId();
QString weChatAppSecret();
QString qqAppId();
QString qqAppKey();
QString qqShareUrl();
QString pushApiKey();

} // namespace ServiceKeys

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
// The application's identifier in the application store, for its review page.
QString appStoreId();

} // namespace ServiceKeys

#pragma once

#include <QString>

#include <curl/curl.h>

// The German sentence for a failure libcurl reports as Code in a transfer with Host. libcurl's
// own words on it are English: they go to the log, never to the user.
QString CurlFehlerText(CURLcode Code, const QString &Host);

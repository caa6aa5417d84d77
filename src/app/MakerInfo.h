#pragma once

#include <QString>

namespace app {

// The maker's addresses shown in the about box and opened by "Проверить обновление".
inline QString MakerWebSite() {
    return QStringLiteral("https://www.veltrano.ru");
}
inline QString MakerEmail() {
    return QStringLiteral("support@veltrano.ru");
}
inline QString MakerDownloadPage() {
    return QStringLiteral("https://www.veltrano.ru/download/");
}

}  // namespace app

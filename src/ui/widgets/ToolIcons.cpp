#include "ui/widgets/ToolIcons.h"

#include <QImage>
#include <QPixmap>

namespace sonavis {
namespace {

// Grey, and half see-through: unmistakably not to be pressed.
QPixmap Greyed(const QPixmap& pixmap) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = 128 + qGray(row[x]) / 4;
            row[x] = qRgba(grey, grey, grey, qAlpha(row[x]) * 2 / 5);
        }
    }
    QPixmap greyed = QPixmap::fromImage(image);
    greyed.setDevicePixelRatio(pixmap.devicePixelRatio());
    return greyed;
}

} // namespace

QIcon ToolIcon(const char* themeName, QStyle::StandardPixmap fallback, const QStyle& style) {
    const QIcon source = QIcon::fromTheme(QString::fromLatin1(themeName), style.standardIcon(fallback));
    QIcon icon;
    for (const int size : {16, 22, 32}) {
        const QPixmap normal = source.pixmap(size, size);
        if (normal.isNull()) continue;
        icon.addPixmap(normal, QIcon::Normal);
        icon.addPixmap(Greyed(normal), QIcon::Disabled);
    }
    return icon;
}

} // namespace sonavis

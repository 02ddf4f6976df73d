/*
 * Builds button icons from theme pictures, with the style's standard ones as fallback. BuildIcon
 * does the work for both ToolIcon and SymbolIcon: it fetches each size, recolours it if a colour
 * was passed, and derives the disabled picture from that result. KeepSymbolIcon runs SymbolIcon
 * again through OnPaletteChange, so the symbol follows the button's palette. Keyboard focus is
 * handled apart from the pictures, by an event filter that switches a button's auto-raise.
 */
#include "ui/widgets/ToolIcons.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QImage>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>

#include "ui/widgets/ReadableColours.h"

namespace sonavis {
namespace {

// Grey, and half see-through: unmistakably not to be pressed.
QPixmap Greyed(const QPixmap& pixmap) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Squeezes the brightness into 128 to 191, so black becomes 128 and white 191, and an
            // opaque alpha of 255 drops to 102.
            const int grey = 128 + qGray(row[x]) / 4;
            row[x] = qRgba(grey, grey, grey, qAlpha(row[x]) * 2 / 5);
        }
    }
    QPixmap greyed = QPixmap::fromImage(image);
    greyed.setDevicePixelRatio(pixmap.devicePixelRatio());
    return greyed;
}

// A picture whose every visible pixel is grey: a symbol meant to be seen in one colour.
bool IsGreyScale(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Nearly transparent pixels are skipped, since a tint there can't be seen. A spread of
            // up to 24 still counts as grey: (60, 70, 80) passes, (60, 70, 90) doesn't.
            if (qAlpha(row[x]) < 32) continue;
            const int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]);
            if (std::max({r, g, b}) - std::min({r, g, b}) > 24) return false;
        }
    }
    return true;
}

// The shape in `colour`: the darker a pixel of the original, the more of the colour, so
// a light inner highlight of a dark symbol becomes see-through rather than a blot.
QPixmap Recoloured(const QPixmap& pixmap, const QColor& colour) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    if (!IsGreyScale(image)) return pixmap;
    // Only pixels at least half opaque set the dark end of the scale, so a faint edge pixel can't
    // shift it.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) >= 128) darkest = std::min(darkest, qGray(row[x]));
    }
    // At least 1, because it is the divisor below.
    const int span = std::max(255 - darkest, 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // With a darkest grey of 55 the span is 200: grey 55 gives ink 255 and grey 155 gives
            // 127. The clamp catches faint pixels darker than the darkest one counted.
            const int ink = std::clamp((255 - qGray(row[x])) * 255 / span, 0, 255);
            row[x] = qRgba(colour.red(), colour.green(), colour.blue(), qAlpha(row[x]) * ink / 255);
        }
    }
    QPixmap result = QPixmap::fromImage(image);
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    return result;
}

QIcon BuildIcon(const char* themeName, QStyle::StandardPixmap fallback, const QStyle& style, const QColor* colour) {
    const QIcon source = QIcon::fromTheme(QString::fromLatin1(themeName), style.standardIcon(fallback));
    QIcon icon;
    for (const int size : {16, 22, 32}) {
        QPixmap normal = source.pixmap(size, size);
        if (normal.isNull()) continue;
        if (colour) normal = Recoloured(normal, *colour);
        icon.addPixmap(normal, QIcon::Normal);
        icon.addPixmap(Greyed(normal), QIcon::Disabled);
    }
    return icon;
}

// Raises its button on focus gained other than by mouse or popup, and flattens it on any focus
// loss. The cast relies on the filter being installed on its parent button alone.
class FocusRaise final : public QObject {
public:
    explicit FocusRaise(QToolButton* button) : QObject(button) { button->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* button = static_cast<QToolButton*>(watched);
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason) button->setAutoRaise(false);
        } else if (event->type() == QEvent::FocusOut) {
            button->setAutoRaise(true);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QIcon ToolIcon(const char* themeName, QStyle::StandardPixmap fallback, const QStyle& style) {
    return BuildIcon(themeName, fallback, style, nullptr);
}

QIcon SymbolIcon(const char* themeName, QStyle::StandardPixmap fallback, const QStyle& style, const QColor& colour) {
    return BuildIcon(themeName, fallback, style, &colour);
}

void ShowKeyboardFocus(QToolButton* button) {
    // The button owns the filter as its parent and deletes it.
    new FocusRaise(button);
}

void KeepSymbolIcon(QAbstractButton* button, const char* themeName, QStyle::StandardPixmap fallback) {
    // The lambda keeps the pointer, not the text, so `themeName` must stay valid as long as
    // palette changes can arrive; a string literal does. Style and palette are read afresh on each
    // call.
    OnPaletteChange(button, [button, themeName, fallback] {
        button->setIcon(
            SymbolIcon(themeName, fallback, *button->style(), button->palette().color(QPalette::ButtonText)));
    });
}

} // namespace sonavis

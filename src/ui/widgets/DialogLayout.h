#pragma once
// Small helpers the settings dialogs share: texts, labels at fixed places, fixed-size
// dialogs without title-bar buttons (wide enough for their captions), and the OK /
// "Отмена" pair. The texts come translated (tr()) from the dialogs.
#include <QDialog>
#include <QLabel>
#include <QString>

#include <functional>

class QAbstractButton;

namespace sonavis {

inline QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The width a window needs to show `caption` whole in its title bar.
int CaptionWidth(const QString& caption);

QLabel* PlaceLabel(QWidget* parent, const QString& text, int x, int y, bool bold = false);

void MakeFixedDialog(QDialog* dialog, const QString& caption, int width, int height);

// Widens `button` to its caption with the style's button margin on either side. Some
// styles size a button with half that margin, which leaves a long caption touching the
// frame; a short one is wider than its caption anyway.
void RoomForCaption(QAbstractButton* button);

// An OK button (the default; runs `store`, then accepts) and, unless `cancel` is false,
// an "Отмена" button that rejects, both at the dialog's bottom right at `y`.
void AddOkCancel(QDialog* dialog, int y, const std::function<void()>& store, bool cancel = true);

} // namespace sonavis

/*
 * Walks a widget tree and lists its texts for a test to check. One function gathers what can be
 * read, the other measures texts against the size of their control. Both return the same kind of
 * entry, labelled with the control it came from so that a failing test can name it. Gathering
 * works on a window that was never shown, while measuring needs one that is shown and laid out, or
 * it finds nothing to report.
 */
#pragma once
// What a user reads in a window: the texts of its visible controls, its menus and its
// title, each with the control it is on; and the controls whose text does not fit the
// room the layout gave them.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <string>
#include <vector>

namespace sonavis::test {

struct ShownText {
    // ClippedTexts appends the needed and the actual size here, as in "needs 90x16, has 60x16".
    std::string where; // the control's class and object name, and its window's
    QString text;
};

// One letter from U+0400 to U+052F is enough, so a mixed text such as "WAV файл" counts; an empty
// text does not.
inline bool HasCyrillic(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x052F) return true;
    return false;
}

// The text as read: markup dropped, the mnemonic's ampersand too.
inline QString ReadText(const QString& text) {
    QString plain = text;
    // Only text that looks like markup goes through the document, since setHtml would fold the
    // line breaks and repeated spaces of plain text.
    if (Qt::mightBeRichText(text)) {
        QTextDocument document;
        document.setHtml(text);
        plain = document.toPlainText();
    }
    // A doubled ampersand means a literal one, so it is parked as character 1 while the single
    // ones go: "A&&B &C" becomes "A&B C". Removing single ampersands first would lose both of a
    // pair.
    return plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QChar(1), QLatin1Char('&'));
}

inline std::string WhereIs(const QObject& control) {
    std::string where =
        std::string(control.metaObject()->className()) + " '" + control.objectName().toStdString() + "'";
    // A window is not said to be inside itself, and an object that is no widget has no window to
    // name.
    if (const auto* widget = qobject_cast<const QWidget*>(&control); widget && widget->window() != widget)
        where += " in " + std::string(widget->window()->metaObject()->className()) + " '" +
                 widget->window()->windowTitle().toStdString() + "'";
    return where;
}

// Every text of `root` and of its children that would show with it (hidden controls are
// not read), and of every menu it holds, shown or not: menus open only on demand.
inline std::vector<ShownText> ShownTexts(const QWidget& root) {
    std::vector<ShownText> texts;
    // Blank texts are dropped here, after the markup is gone, so the code below may pass empty
    // tooltips and titles without asking first.
    const auto add = [&texts](const QObject& control, const QString& text) {
        const QString read = ReadText(text);
        if (!read.trimmed().isEmpty()) texts.push_back({WhereIs(control), read});
    };
    // findChildren does not return the root itself, so its title is added here; a title set on an
    // embedded widget is not displayed and is left out.
    if (root.isWindow()) add(root, root.windowTitle());
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        if (qobject_cast<QMenu*>(widget)) continue;
        // isVisibleTo asks whether the widget would appear if the root were shown, so pages of a
        // tab widget other than the current one are skipped. Child windows are skipped too, as
        // they open on their own.
        if (!widget->isVisibleTo(&root) || widget->isWindow()) continue;
        add(*widget, widget->toolTip());
        if (const auto* label = qobject_cast<QLabel*>(widget)) add(*label, label->text());
        if (const auto* button = qobject_cast<QAbstractButton*>(widget)) add(*button, button->text());
        if (const auto* box = qobject_cast<QGroupBox*>(widget)) add(*box, box->title());
        if (const auto* edit = qobject_cast<QLineEdit*>(widget)) add(*edit, edit->placeholderText());
        // Every item is read, not just the chosen one, since the user sees them all on opening the
        // list.
        if (const auto* combo = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i)
                add(*combo, combo->itemText(i));
        if (const auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                add(*tabs, tabs->tabText(i));
        // Reads the first column of the top-level rows only; rows nested in a tree are not
        // visited.
        if (const auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
            const QAbstractItemModel& model = *view->model();
            for (int row = 0; row < model.rowCount(); ++row)
                add(*view, model.data(model.index(row, 0)).toString());
            // A model that sets no header falls back to Qt's column numbers, so "1" may turn up
            // among the texts.
            for (int column = 0; column < model.columnCount(); ++column)
                add(*view, model.headerData(column, Qt::Horizontal).toString());
        }
    }
    // The search goes down into submenus. A submenu's title can come twice: as its own title and
    // as the action that opens it from the parent menu.
    for (const QMenu* menu : root.findChildren<QMenu*>()) {
        add(*menu, menu->title());
        for (const QAction* action : menu->actions())
            if (!action->isSeparator()) add(*menu, action->text());
    }
    return texts;
}

// The shown controls whose text is wider (or, wrapped, taller) than the control: read
// with the control's own font and style, one pixel of slack for rounding.
inline std::vector<ShownText> ClippedTexts(const QWidget& root) {
    std::vector<ShownText> clipped;
    // A need of 0 leaves that side unchecked. With the pixel of slack, a text needing 81 passes in
    // a control 80 wide and one needing 82 is reported.
    const auto check = [&clipped](const QWidget& control, const QString& text, int needWidth, int needHeight) {
        if (needWidth > control.width() + 1 || needHeight > control.height() + 1)
            clipped.push_back({WhereIs(control) + " needs " + std::to_string(needWidth) + "x" +
                                   std::to_string(needHeight) + ", has " + std::to_string(control.width()) + "x" +
                                   std::to_string(control.height()),
                               text});
    };
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        // Unlike ShownTexts this asks for real visibility, because sizes mean little before the
        // layout has run.
        if (!widget->isVisible()) continue;
        const QFontMetrics metrics = widget->fontMetrics();
        const QStyle* style = widget->style();
        if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->text().isEmpty()) {
            // A wrapped label adapts to the width it has, so only its height at that width can
            // fall short.
            if (label->wordWrap()) {
                check(*label, label->text(), 0, label->heightForWidth(label->width()));
            } else {
                // The label's own hint already accounts for markup and margins, so the text needs
                // no measuring here.
                const QSize need = label->minimumSizeHint();
                check(*label, label->text(), need.width(), need.height());
            }
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
                   button && !button->text().isEmpty()) {
            const QString text = ReadText(button->text());
            int need = metrics.horizontalAdvance(text);
            if (!button->icon().isNull()) need += button->iconSize().width() + 4;
            // Check boxes and radio buttons draw an indicator and a gap beside the text: 60 pixels
            // of text, an indicator of 13 and a gap of 6 need 79. Other buttons get the style's
            // margin twice instead.
            if (qobject_cast<const QCheckBox*>(button))
                need += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                        style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
            else if (qobject_cast<const QRadioButton*>(button))
                need += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
                        style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
            else
                need += 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
            check(*button, text, need, metrics.height());
        } else if (const auto* box = qobject_cast<const QGroupBox*>(widget); box && !box->title().isEmpty()) {
            const QString title = ReadText(box->title());
            int need = metrics.horizontalAdvance(title) + 8;
            if (box->isCheckable())
                need += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                        style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
            check(*box, title, need, 0);
        } else if (const auto* combo = qobject_cast<const QComboBox*>(widget); combo && combo->count() > 0) {
            // With the default size policy the hint covers the widest item, so a combo box may be
            // reported for an item other than the current text given with it.
            check(*combo, combo->currentText(), combo->sizeHint().width(), 0);
        }
    }
    return clipped;
}

} // namespace sonavis::test

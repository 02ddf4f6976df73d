#pragma once
// Helpers for driving the program editor's widgets: mouse events straight to a widget,
// and answers to the modal dialogs that a command opens.
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace sonavis::test {

// Types `text` into the focused-to-be `widget` as an input method commits it, which
// carries any letters (QTest's key clicks know only ASCII).
inline void TypeText(QWidget* widget, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

// Sends a mouse event to `widget` at `at` (which may lie outside it, as while the
// mouse is held).
inline void Mouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void Drag(QWidget* widget, QPoint from, const std::vector<QPoint>& through) {
    Mouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, from);
    for (QPoint at : through)
        Mouse(widget, QEvent::MouseMove, Qt::LeftButton, at);
    Mouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, through.empty() ? from : through.back());
}

// Runs `action`; every dialog that it shows modally meanwhile is passed to `answer`,
// which must close it. Gives the object names of the dialogs, in order.
inline std::vector<std::string> WithDialogs(const std::function<void()>& action,
                                            const std::function<void(QDialog*)>& answer) {
    std::vector<std::string> seen;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        seen.push_back(dialog->objectName().toStdString());
        answer(dialog);
    });
    poll.start();
    action();
    poll.stop();
    return seen;
}

// Answers: a message box's button, a file dialog's file.
inline std::function<void(QDialog*)> Press(QMessageBox::StandardButton which) {
    return [which](QDialog* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            box->button(which)->click();
        else
            dialog->reject();
    };
}

inline std::function<void(QDialog*)> ChooseFile(const QString& path) {
    return [path](QDialog* dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
            files->selectFile(path);
            static_cast<QDialog*>(files)->accept(); // QFileDialog's own, through the public base
        } else {
            dialog->reject();
        }
    };
}

// A series of answers, one per dialog.
inline std::function<void(QDialog*)> InTurn(std::vector<std::function<void(QDialog*)>> answers) {
    auto next = std::make_shared<std::size_t>(0);
    return [answers = std::move(answers), next](QDialog* dialog) {
        if (*next < answers.size())
            answers[(*next)++](dialog);
        else
            dialog->reject();
    };
}

} // namespace sonavis::test

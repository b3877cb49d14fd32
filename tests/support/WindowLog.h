#pragma once
// Watching windows from tests: the order of shows and hides, and the modal dialogs that a
// handler opens.
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

// Records "show <objectName>" and "hide <objectName>" in the order they happen.
class ShowHideLog : public QObject {
public:
    QStringList events;
    void watch(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            events << QStringLiteral("show ") + o->objectName();
        else if (e->type() == QEvent::Hide)
            events << QStringLiteral("hide ") + o->objectName();
        return false;
    }
};

// Runs `inspect` on the modal dialog that `action` opens, then closes it as its "Chiudi"
// would. Returns whether a dialog was seen; never waits more than two seconds for one.
inline bool whileModal(const std::function<void()>& action, const std::function<void(QDialog*)>& inspect)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        seen = true;
        inspect(dialog);
        dialog->close();
    });
    poll.start();
    QTimer::singleShot(2000, &poll, &QTimer::stop);
    action();
    return seen;
}

#pragma once

#include <QFrame>
#include <QString>

#include <functional>

// Posted to a frame, the frame deletes itself: code inside one of the frame's own handlers
// releases the frame this way instead of deleting it at once.
constexpr int WM_JQNFRAMEFREE = 0xB021;

// The base of the program's frames (record cards, property tabs, the grid frame): an
// after-create event that runs once the creator has returned to the event loop, and a
// destroy event. A frame deleted before that never fires OnAfterCreate.
//
// A frame that keeps settings loads them in OnAfterCreate and stores them in OnDestroy; its
// class (with Q_OBJECT) names the settings section, taken when the after-create event runs.
class TjqnFrame : public QFrame {
    Q_OBJECT

public:
    explicit TjqnFrame(QWidget *parent = nullptr);
    // Fires OnDestroy first; the frame's child widgets and components still exist then.
    ~TjqnFrame() override;

    using TNotifyEvent = std::function<void(QObject *Sender)>;
    // Free for the frame's own use.
    QString TagString;
    // Fired with the frame as sender when its after-create message arrives.
    TNotifyEvent OnAfterCreate;
    TNotifyEvent OnDestroy;

protected:
    bool event(QEvent *e) override;

private:
    void AfterCreate();
};

#pragma once

#include <QString>
#include <QTime>
#include <QTimeEdit>

#include <optional>

// The time typed so far as hours and minutes: "7" 07:00, "930" and "0930" 09:30, "23:59";
// nothing when it is no time (yet).
std::optional<QTime> ZeitAusEingabe(const QString &Getippt);

// A time edit ("HH:mm") whose digits, typed anywhere in it, replace hours and minutes
// together; the arrow keys still step the section under the cursor.
class TZeitEdit : public QTimeEdit {
    Q_OBJECT

public:
    explicit TZeitEdit(QWidget *Parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void focusInEvent(QFocusEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;

private:
    void Uebernehmen();
    QString FGetippt;
};

#pragma once

#include <QObject>
#include <QString>

// The program's status-line hint: routines set it, the main window shows it in its status
// bar by connecting to hintChanged.
class ApplicationHint : public QObject {
    Q_OBJECT
public:
    static ApplicationHint &instance();

    QString text() const { return m_text; }
    // Stores Text and announces it (also when it is unchanged, so the line repaints).
    void setText(const QString &text);

signals:
    void hintChanged(const QString &text);

private:
    ApplicationHint() = default;
    QString m_text;
};

#pragma once

#include <QBoxLayout>

// Two or more columns side by side where all fit the width, one below the other where not (a
// larger font), so that none is cut. One below the other, each keeps its own height at the top.
class SpaltenLayout : public QBoxLayout {
public:
    explicit SpaltenLayout(QWidget *Parent);

    // As wide as the widest column, as high as the columns in their present order.
    QSize minimumSize() const override;
    void setGeometry(const QRect &Rect) override;

private:
    // The width all columns need side by side.
    int Nebeneinander() const;
};

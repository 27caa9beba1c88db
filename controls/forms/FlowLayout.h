#pragma once

#include <QHBoxLayout>

class QLayoutItem;

// A horizontal box layout that starts a new row where the next widget would not fit the
// width, so a row of buttons stays in reach when a larger font makes it wider than its
// window. Widgets keep their size hints; a stretch takes what its row leaves over. Its minimum
// width is that of its widest item; its height follows the width. Code that fills a box
// layout fills it the same way.
class TFlowLayout : public QHBoxLayout {
public:
    explicit TFlowLayout(QWidget *Parent = nullptr);

    QSize minimumSize() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int Width) const override;
    int minimumHeightForWidth(int Width) const override;
    void setGeometry(const QRect &Rect) override;

private:
    // Lays the items out in Rect (only measures when Place is false); returns the height used.
    int Flow(const QRect &Rect, bool Place) const;
};

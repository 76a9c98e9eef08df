#pragma once

#include "pictureholder.h"

#include <QWidget>

namespace solnea {

// The preview window: the calendar over the chosen picture, and the store of that picture.
class Form2 : public QWidget
{
    Q_OBJECT

public:
    explicit Form2(QWidget *parent = nullptr);

    PictureHolder &Image1() { return m_image1; }
    const PictureHolder &Image1() const { return m_image1; }

signals:
    void closed(); // by the close box or the menu; the owner then discards the window

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    PictureHolder m_image1;
};

} // namespace solnea

// The About box: the frame icon, the program name with its version and the
// credits, the bitmap button 111 and "O&k".
#pragma once

#include <QDialog>

namespace orvex::ide {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    static constexpr int kBitmapButtonId = 111;
    explicit AboutBox(QWidget* parent = nullptr);
};

}  // namespace orvex::ide

// The start-up picture.
#include "ide/welcome.h"

#include "ide/resource_images.h"

#include <QLabel>

namespace orvex::ide {

std::unique_ptr<QWidget> showWelcome()
{
    const QPixmap picture = images::load(images::kWelcome);
    // A missing picture gives a null result, so no empty splash window appears; the caller owns
    // the label, and destroying it closes the window.
    if (picture.isNull()) return nullptr;
    auto label = std::make_unique<QLabel>(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    label->setPixmap(picture);
    label->setFixedSize(picture.size());
    label->move(200, 150);
    label->show();
    return label;
}

}  // namespace orvex::ide

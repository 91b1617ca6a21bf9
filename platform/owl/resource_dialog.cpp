// Dialogs from resources, laid out in dialog units: a quarter of the average
// character width across and an eighth of the character height down, the
// average taken over the letters of the alphabet as the original dialogs'
// fonts were measured (a narrower average clips the texts).
#include "resource_dialog.h"

#include "platform/owl/dialog_place.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

namespace orvex::owl {

namespace {

constexpr int kCancelId = 2;
constexpr int kIconSide = 32;

QString text(std::string_view view) { return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size())); }

}  // namespace

ResourceDialog::ResourceDialog(const DialogResource& resource, const std::function<QIcon(std::string_view)>& iconFor,
                               QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(text(resource.caption));
    const QFontMetrics metrics(font());
    const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int averageWidth = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    const auto across = [&](int units) { return units * averageWidth / 4; };
    const auto down = [&](int units) { return units * metrics.height() / 8; };
    setFixedSize(across(resource.width), down(resource.height));
    // A fixed dialog: a caption with the close box, nothing to minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    if (parent != nullptr) {
        // The dialog's place counts from the owner's client area, below its menu bar.
        const auto* main = qobject_cast<const QMainWindow*>(parent->window());
        const QWidget* client = main != nullptr && main->centralWidget() != nullptr ? main->centralWidget() : parent;
        const QPoint wanted = client->mapToGlobal(QPoint(0, 0)) + QPoint(across(resource.x), down(resource.y));
        const QRect screen = usableScreen(parent);
        placeOuter(*this, [wanted, screen](QSize outer) { return keptOnScreen(wanted, outer, screen); });
    }
    for (const DialogControl& control : resource.controls) {
        const QRect place(across(control.x), down(control.y), across(control.width), down(control.height));
        switch (control.kind) {
        case ControlKind::DefaultButton: {
            auto* button = new QPushButton(text(control.text), this);
            button->setDefault(true);
            button->setGeometry(place);
            const int id = control.id;
            connect(button, &QPushButton::clicked, this, [this, id] { done(id); });
            break;
        }
        case ControlKind::Icon: {
            auto* label = new QLabel(this);
            if (iconFor) label->setPixmap(iconFor(control.text).pixmap(kIconSide, kIconSide));
            label->setGeometry(place.x(), place.y(), kIconSide, kIconSide);
            break;
        }
        case ControlKind::CentredText:
        case ControlKind::LeftText: {
            auto* label = new QLabel(text(control.text), this);
            label->setWordWrap(true);
            label->setAlignment((control.kind == ControlKind::CentredText ? Qt::AlignHCenter : Qt::AlignLeft) |
                                Qt::AlignTop);
            label->setGeometry(place);
            break;
        }
        }
    }
}

int executeDialog(const DialogResource& resource, QWidget* owner, const std::function<QIcon(std::string_view)>& iconFor)
{
    ResourceDialog dialog(resource, iconFor, owner);
    const int result = dialog.exec();
    // exec gives QDialog::Rejected (0) for Escape and the close box.
    return result == QDialog::Rejected ? kCancelId : result;
}

}  // namespace orvex::owl

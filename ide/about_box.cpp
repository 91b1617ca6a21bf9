// Laying out the About box.
#include "ide/about_box.h"

#include "ide/resource_images.h"
#include "platform/owl/bitmap_button.h"
#include "platform/owl/dialog_place.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex::ide {

// Two rows: the icon beside a sunken panel of texts, then the bitmap button, a stretch and the Ok
// button.
AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Ormi"));

    auto* icon = new QLabel;
    icon->setPixmap(images::load(images::kFrameIcon));
    // The embedded newlines make the centred title three lines high.
    auto* title = new QLabel(QStringLiteral("Ormi - M3D Translator\nVersion 2.5\nWireframe animation scripts, "
                                            "watched and turned into Pascal programs"));
    title->setAlignment(Qt::AlignCenter);
    auto* credit = new QLabel(QStringLiteral("Part of the Orvex wireframe toolkit"));
    credit->setAlignment(Qt::AlignCenter);

    // The shaded frame around the texts.
    auto* shade = new QFrame;
    // Panel with Sunken draws the shaded frame; the layout built on shade makes title and credit
    // its children.
    shade->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* texts = new QVBoxLayout(shade);
    texts->addWidget(title);
    texts->addWidget(credit);

    // The button gets the id 111 and separate images for its normal, pressed and focused looks.
    auto* picture = new owl::BitmapButton(kBitmapButtonId, images::load(images::kAboutNormal),
                                          images::load(images::kAboutPressed), images::load(images::kAboutFocused));
    // The object name repeats the id, so the button can be found by name as well as by id.
    picture->setObjectName(QStringLiteral("button111"));
    // Pinned to its size hint so the row layout never stretches or squeezes the picture.
    picture->setFixedSize(picture->sizeHint());
    // The ampersand makes k the mnemonic; setDefault lets Enter press the button, and a click
    // accepts the dialog.
    auto* ok = new QPushButton(QStringLiteral("O&k"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(shade, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(picture);
    // The stretch pushes Ok to the right edge of the bottom row.
    bottom->addStretch();
    bottom->addWidget(ok, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);

    // A fixed box with only its close box, as large as its contents ask,
    // centred over the frame that owns it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // SetFixedSize holds the dialog at its layout's size hint, so the user can not resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // With no parent the window system places the box; no centring is done.
    if (parent != nullptr) {
        const QWidget* owner = parent->window();
        const QRect screen = owl::usableScreen(parent);
        // The lambda keeps the owner, not its geometry, so the owner's frame geometry is read only
        // when placeOuter calls it with the outer size.
        owl::placeOuter(
            *this, [owner, screen](QSize outer) { return owl::centredOver(owner->frameGeometry(), outer, screen); });
    }
}

}  // namespace orvex::ide

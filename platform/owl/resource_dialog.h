// Modal dialogs built from a dialog resource: its caption, controls in
// dialog units, and the id of the button that ends it.
#pragma once

#include "platform/owl/window_resource.h"

#include <QDialog>

#include <functional>

class QIcon;

namespace orvex::owl {

class ResourceDialog : public QDialog {
    Q_OBJECT
public:
    /// iconFor turns an icon control's resource name into its picture.
    ResourceDialog(const DialogResource& resource, const std::function<QIcon(std::string_view)>& iconFor,
                   QWidget* parent = nullptr);
};

/// Shows the dialog modally and gives the id of the button that ended it (2,
/// the cancel id, when it was closed otherwise).
int executeDialog(const DialogResource& resource, QWidget* owner,
                  const std::function<QIcon(std::string_view)>& iconFor);

}  // namespace orvex::owl

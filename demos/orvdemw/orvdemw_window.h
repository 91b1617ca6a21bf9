// orvdemw's window: the scene painted into a framework window with the
// program's menu, icon, cursor, about dialog and the timer that repaints it.
#pragma once

#include "orvdemw_scene.h"
#include "platform/owl/image_window.h"
#include "platform/owl/prompter.h"

#include <string>

namespace orvex::demos {

/// The commands of the menu ORMEN.
inline constexpr int kCommandAbout = 101;
inline constexpr int kCommandRedraw = 102;
inline constexpr int kCommandExit = 103;

class OrvdemwWindow : public owl::ImageWindow {
    Q_OBJECT
public:
    /// prompter and random must outlive the window; the objects are read
    /// from folder ("" for the current one) at set-up.
    OrvdemwWindow(owl::Prompter& prompter, RandomSource& random, std::string folder = "");

    /// Starts the timer and loads the objects; a failed load shows the error
    /// box and closes the window. False when it did.
    bool setUp();

    const OrvdemwScene& scene() const { return m_scene; }
    /// What the last paint knew of the window.
    WindowFacts facts() const;

private:
    void loadError();

    owl::Prompter& m_prompter;
    OrvdemwScene m_scene;
    std::string m_folder;
};

}  // namespace orvex::demos

// The two window back-ends behind the C window entries: a picture file when
// ORVEX_SCREEN says png:FILE, real windows on the display otherwise. Every
// window is one of the back-ends' kinds of OrvWindow; the entries ask the
// shown back-end first whether a handle is one of its windows.
#pragma once

#include "orvex_pascal.h"

struct OrvWindow {
    virtual ~OrvWindow() = default;
};

namespace orvex::pascal::shown {

/// Creates a window on the display; ends the run through the stop handler
/// when the window system cannot start.
int32_t create(const char* title, int32_t titleLength, int32_t x, int32_t y, int32_t width, int32_t height,
               OrvResource menu, OrvPaintHandler paint, OrvCommandHandler command, void* context, OrvWindow** window);
/// True when the handle is a live window of this back-end.
bool owns(OrvWindow* window);
/// True once a window was shown, so that prompts can be shown too.
bool active();

int32_t run(OrvWindow* window);
int32_t invalidate(OrvWindow* window, int32_t erase);
int32_t close(OrvWindow* window);
int32_t normalSize(OrvWindow* window, int32_t* width, int32_t* height);
int32_t destroy(OrvWindow* window);
/// owner may be null or a window of either back-end.
int32_t messageBox(OrvWindow* owner, const char* text, int32_t textLength, const char* caption, int32_t captionLength,
                   int32_t flags, int32_t* answer);
int32_t dialogExecute(OrvWindow* owner, const char* name, int32_t nameLength, int32_t* result);

}  // namespace orvex::pascal::shown

/* The C interface Pascal programs bind to: the object library, the DOS
   back-end's start-up and the graphics screen behind opaque handles, plain
   structs and integer status codes. */
#ifndef ORVEX_PASCAL_H
#define ORVEX_PASCAL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Status codes. The failures carry the numbers of the Pascal run-time errors
   a program reports for them, so that the units can pass them on unchanged. */
enum {
    ORV_OK = 0,
    ORV_NO_CHILD = 1,    /* a child operation found no such child, or no complex object: nothing happened */
    ORV_NO_MEMORY = 203, /* heap overflow */
    ORV_NO_OBJECT = 210, /* a null pointer, or a handle that is not open (never opened, or done) */
    ORV_FAILED = 217     /* anything else the library threw */
};

/* Axis codes, one byte: 0 x, 1 y, 2 z. Other values leave operations without effect. */
typedef uint8_t OrvAxis;

typedef struct OrvPoint3d {
    double x, y, z;
} OrvPoint3d;

/* Rows for input x, y and z (indices 0..8, row-major), then the translation row. */
typedef struct OrvMatrix3d {
    double m[12];
} OrvMatrix3d;

typedef struct OrvScreenPoint {
    int16_t x, y;
} OrvScreenPoint;

/* An object of the library: simple or complex. Owned by whoever opened it
   until orv_object_done. Every entry checks that a handle is open before
   following it: a destroyed or stray handle gives ORV_NO_OBJECT and nothing
   happens. */
typedef struct OrvObject OrvObject;

/* Where a run ends from inside the library (graphics cannot start, an
   interrupt, the window closed): the program writes the message, if any, as
   one line and stops with the code. A handler that returns lets the library
   entry that called it return as well. */
typedef void (*OrvStopHandler)(int32_t exitCode, const char* message, int32_t messageLength);

/* --- start-up ------------------------------------------------------------ */

/* Installs the stop handler (null: the library prints and exits itself). */
int32_t orv_set_stop_handler(OrvStopHandler handler);
/* The DOS graphics start-up: exit hook, graphics on the adapter ORVEX_SCREEN
   names, maxX, maxY and maxColor filled. Failure goes through the stop handler. */
int32_t orv_start_graphics(void);

/* --- basic types and names ----------------------------------------------- */

/* Appends "." and ext to a name without a dot, cut to 255 characters. The
   result goes to result (capacity bytes, not terminated), its length to
   resultLength; a result longer than capacity is cut. */
int32_t orv_default_extension(const char* name, int32_t nameLength, const char* ext, int32_t extLength, char* result,
                              int32_t capacity, int32_t* resultLength);

/* --- transformations ----------------------------------------------------- */

int32_t orv_set_identity(OrvMatrix3d* matrix);
int32_t orv_copy_matrix(OrvMatrix3d* matrix, const OrvMatrix3d* source);
int32_t orv_translate(OrvMatrix3d* matrix, double dx, double dy, double dz);
int32_t orv_translate_axis(OrvMatrix3d* matrix, OrvAxis axis, double distance);
int32_t orv_scale_axes(OrvMatrix3d* matrix, double fx, double fy, double fz);
int32_t orv_scale_axis(OrvMatrix3d* matrix, OrvAxis axis, double factor);
int32_t orv_rotate_axis(OrvMatrix3d* matrix, OrvAxis axis, double angleDegrees);
int32_t orv_transform_point(const OrvMatrix3d* matrix, const OrvPoint3d* point, OrvPoint3d* result);
/* target := target followed by after. */
int32_t orv_append_matrix(const OrvMatrix3d* after, OrvMatrix3d* target);
/* result := first followed by after. */
int32_t orv_combine_matrix(const OrvMatrix3d* first, const OrvMatrix3d* after, OrvMatrix3d* result);

/* --- projection and settings --------------------------------------------- */

int32_t orv_set_perspective(void);
int32_t orv_reset_perspective(void);
int32_t orv_perspective_on(void);
int32_t orv_max_x(void);
int32_t orv_max_y(void);
int32_t orv_max_color(void);
int32_t orv_project_point(const OrvPoint3d* point, OrvScreenPoint* result);

/* --- objects ------------------------------------------------------------- */

/* Opens an empty simple or complex object (no geometry until load). */
int32_t orv_obj3d_open(const char* name, int32_t nameLength, const OrvPoint3d* position, int16_t color,
                       OrvObject** object);
int32_t orv_complex_open(const char* name, int32_t nameLength, int16_t color, OrvObject** object);
/* Destroys the object (a complex object with its children); null does
   nothing, a handle that is not open gives ORV_NO_OBJECT. */
int32_t orv_object_done(OrvObject* object);

/* show, hide and paint draw on the process's graphics screen. */
int32_t orv_object_show(OrvObject* object);
int32_t orv_object_hide(OrvObject* object);
int32_t orv_object_paint(OrvObject* object);
int32_t orv_object_project(OrvObject* object);
int32_t orv_object_move(OrvObject* object, OrvAxis axis, double distance);
int32_t orv_object_move_xyz(OrvObject* object, int16_t dx, int16_t dy, int16_t dz);
int32_t orv_object_scale(OrvObject* object, OrvAxis axis, double factor);
int32_t orv_object_scale_xyz(OrvObject* object, double fx, double fy, double fz);
int32_t orv_object_rotate(OrvObject* object, OrvAxis axis, double angleDegrees);
int32_t orv_object_goto_3d_pos(OrvObject* object, double x, double y, double z);
int32_t orv_object_freeze(OrvObject* object);
int32_t orv_object_find_center(OrvObject* object);
int32_t orv_object_reset_ctm(OrvObject* object);
/* The I/O result of reading or writing the object file goes to ioResult. */
int32_t orv_object_load(OrvObject* object, int16_t* ioResult);
int32_t orv_object_store(OrvObject* object, int16_t* ioResult);

/* Child operations on child 1..childCount of a complex object. */
int32_t orv_complex_move_child(OrvObject* object, int16_t child, OrvAxis axis, double distance);
int32_t orv_complex_rotate_child(OrvObject* object, int16_t child, OrvAxis axis, double angleDegrees);
int32_t orv_complex_scale_child(OrvObject* object, int16_t child, OrvAxis axis, double factor);

/* --- graphics screen and keyboard ---------------------------------------- */

/* The graphics entries that answer with a value give that value; those that
   answer with a graph result code give -11 (graphics error) when the library
   throws, the others 0. */

/* Starts graphics again on the adapter chosen at start-up; the result code. */
int32_t orv_graph_init(void);
int32_t orv_graph_result(void);
/* The message for a result code, as orv_default_extension returns text. */
int32_t orv_graph_error_msg(int32_t code, char* result, int32_t capacity, int32_t* resultLength);
/* Why the last failing start or close failed beyond its code (which file, which
   display); empty when nothing more is known. */
int32_t orv_graph_result_detail(char* result, int32_t capacity, int32_t* resultLength);
int32_t orv_graph_max_color(void);
int32_t orv_graph_max_x(void);
int32_t orv_graph_max_y(void);
int32_t orv_graph_set_color(int32_t color);
int32_t orv_graph_get_color(void);
int32_t orv_graph_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t orv_graph_out_text_xy(int32_t x, int32_t y, const char* text, int32_t textLength);
int32_t orv_graph_clear_device(void);
int32_t orv_graph_restore_crt_mode(void);
/* Closes graphics (the offscreen adapter writes its picture); the result code. */
int32_t orv_graph_close(void);
/* Waits for a key and stores its character code. */
int32_t orv_crt_read_key(uint8_t* key);
/* 1 when a key is waiting, else 0. */
int32_t orv_crt_key_pressed(void);

/* --- Windows-flavour programs: pens, device contexts, windows -------------- */

/* Handles of drawing objects (pens), resources and windows travel as
   pointer-sized integers, as the framework's handles do; 0 is no handle.
   Pens belong to the process, not to one device context: a pen made once
   may be selected into any context, and is deleted once. */
typedef uintptr_t OrvGdiObject;
typedef uintptr_t OrvResource;

/* A device context: valid only for the paint call that hands it over. */
typedef struct OrvDc OrvDc;
/* A top-level window of the program. */
typedef struct OrvWindow OrvWindow;

/* Stock object numbers, and the one pen style there is. */
enum { ORV_WHITE_PEN = 6, ORV_BLACK_PEN = 7, ORV_NULL_PEN = 8, ORV_PS_SOLID = 0 };

/* Status of a prompt that could not be shown (no display): the caller gets
   the default answer and says what would have been asked in text. */
enum { ORV_NOT_SHOWN = 2 };

/* The position that lets the system place a window. */
enum { ORV_DEFAULT_POSITION = -32768 };

/* Sets the extents the objects project onto, and the highest colour number
   of the objects programs open (Windows programs fill them before painting). */
int32_t orv_set_extents(int32_t maxX, int32_t maxY, int32_t maxColor);

/* The stock object of the number (white, black pen); 0 for other numbers. */
OrvGdiObject orv_gdi_stock_object(int32_t index);
/* A solid pen of width 1 in colour 0x00BBGGRR (style and width are not used). */
int32_t orv_gdi_create_pen(int32_t style, int32_t width, uint32_t colour, OrvGdiObject* pen);
/* Selects the pen into dc and stores the one it replaces in previous (0 and
   ORV_NO_OBJECT when the pen or dc is not known). */
int32_t orv_gdi_select_object(OrvDc* dc, OrvGdiObject object, OrvGdiObject* previous);
/* Deletes a pen made by orv_gdi_create_pen: 1 done, 0 refused (a stock pen,
   a pen still selected into a context, an unknown handle). */
int32_t orv_gdi_delete_object(OrvGdiObject object);
/* How many pens made by orv_gdi_create_pen are not deleted yet. */
int32_t orv_gdi_pen_count(void);

/* The Windows forms of show, hide and paint, drawing through dc. */
int32_t orv_object_show_dc(OrvObject* object, OrvDc* dc);
int32_t orv_object_hide_dc(OrvObject* object, OrvDc* dc);
int32_t orv_object_paint_dc(OrvObject* object, OrvDc* dc);

/* The program's resources by name (case does not matter): the menu ORMEN,
   the icon ORICO, the cursor ORCUR; 0 for any other name. */
OrvResource orv_load_menu(const char* name, int32_t nameLength);
OrvResource orv_load_icon(const char* name, int32_t nameLength);
OrvResource orv_load_cursor(const char* name, int32_t nameLength);

/* What a window tells its program. The paint handler draws the whole client
   area through dc; the command handler gets the number of a menu item the
   user chose. Both run on the thread that called orv_window_run. */
typedef void (*OrvPaintHandler)(void* context, OrvDc* dc);
typedef void (*OrvCommandHandler)(void* context, int32_t command);

/* Creates (but does not show) a window with its title, position (or
   ORV_DEFAULT_POSITION), outer size and menu (0 for none). Failure to get a
   window at all (no display, a bad ORVEX_SCREEN) ends the run through the
   stop handler. */
int32_t orv_window_create(const char* title, int32_t titleLength, int32_t x, int32_t y, int32_t width, int32_t height,
                          OrvResource menu, OrvPaintHandler paint, OrvCommandHandler command, void* context,
                          OrvWindow** window);
/* Shows the window and handles its events until it closes. Offscreen
   (ORVEX_SCREEN=png:FILE) the window paints ORVEX_PAINTS times (1 unless
   set), each on a cleared picture, then carries out the menu commands that
   ORVEX_COMMANDS lists (numbers separated by commas), painting again after
   each one that invalidated it, and writes the picture to FILE as an RGB PNG
   when it closes. A bad setting or an unwritable picture ends the run
   through the stop handler. */
int32_t orv_window_run(OrvWindow* window);
/* Asks for a paint of the whole window; erase clears it first. */
int32_t orv_window_invalidate(OrvWindow* window, int32_t erase);
/* Closes the window: orv_window_run returns once the current event is done. */
int32_t orv_window_close(OrvWindow* window);
/* The window's outer size in the normal (not maximised) state. */
int32_t orv_window_normal_size(OrvWindow* window, int32_t* width, int32_t* height);
/* Frees the window (closing it first if need be); null does nothing. A
   window destroyed by one of its own handlers goes when its run is over. */
int32_t orv_window_destroy(OrvWindow* window);

/* A message box over owner (null for none) with text, caption and the
   framework's style flags; the button chosen goes to answer (1 for OK).
   ORV_NOT_SHOWN when there is no display: answer holds the default. */
int32_t orv_message_box(OrvWindow* owner, const char* text, int32_t textLength, const char* caption,
                        int32_t captionLength, int32_t flags, int32_t* answer);
/* Runs the dialog resource of the name (ORABO) modally over owner and stores
   the id of the button that ended it; ORV_NO_OBJECT for an unknown name,
   ORV_NOT_SHOWN (result 1) when there is no display. */
int32_t orv_dialog_execute(OrvWindow* owner, const char* name, int32_t nameLength, int32_t* result);

#ifdef __cplusplus
}
#endif

#endif

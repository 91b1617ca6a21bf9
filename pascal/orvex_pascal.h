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
    ORV_NO_CHILD = 1,     /* a child operation found no such child, or no complex object: nothing happened */
    ORV_NO_MEMORY = 203,  /* heap overflow */
    ORV_NO_OBJECT = 210,  /* a null pointer, or a handle that is not open (never opened, or done) */
    ORV_FAILED = 217      /* anything else the library threw */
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
int32_t orv_default_extension(const char* name, int32_t nameLength, const char* ext, int32_t extLength,
                              char* result, int32_t capacity, int32_t* resultLength);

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

#ifdef __cplusplus
}
#endif

#endif

{ The declarations of the C interface the Orvex units bind to, and the
  checks that turn its status codes into Pascal run-time errors. }
unit orvexc;

{$mode tp}

interface

{ The library is a shared object: its C++ start-up code and exception
  handling only work that way. The C run time comes first so that the
  program starts through it. }
{$linklib c}
{$linklib orvexpas}

type
  orvStatus = longint;

  orvPoint3d = record
    x, y, z : double;
  end;

  orvMatrix3d = record
    m : array [0 .. 11] of double;
  end;

  orvScreenPoint = record
    x, y : smallint;
  end;

  { Records the C side only reads travel as pointers: Free Pascal passes a
    const record to a cdecl function by value. }
  orvMatrixPtr = ^orvMatrix3d;
  orvPointPtr = ^orvPoint3d;

  orvHandle = pointer;
  orvCharArray = array [0 .. 65534] of char;
  orvCharsPtr = ^orvCharArray;
  orvStopHandler = procedure(exitCode : longint; message : pchar; messageLength : longint); cdecl;
  orvPaintHandler = procedure(context : pointer; dc : pointer); cdecl;
  orvCommandHandler = procedure(context : pointer; command : longint); cdecl;

const
  orvOk = 0;
  orvNoChild = 1;
  orvNotShown = 2;
  orvDefaultPosition = -32768;

function orv_set_stop_handler(handler : orvStopHandler) : orvStatus; cdecl; external;
function orv_start_graphics : orvStatus; cdecl; external;

function orv_default_extension(name : pchar; nameLength : longint; ext : pchar; extLength : longint;
  result : pchar; capacity : longint; var resultLength : longint) : orvStatus; cdecl; external;

function orv_set_identity(var matrix : orvMatrix3d) : orvStatus; cdecl; external;
function orv_copy_matrix(var matrix : orvMatrix3d; source : orvMatrixPtr) : orvStatus; cdecl; external;
function orv_translate(var matrix : orvMatrix3d; dx, dy, dz : double) : orvStatus; cdecl; external;
function orv_translate_axis(var matrix : orvMatrix3d; axis : byte; distance : double) : orvStatus; cdecl; external;
function orv_scale_axes(var matrix : orvMatrix3d; fx, fy, fz : double) : orvStatus; cdecl; external;
function orv_scale_axis(var matrix : orvMatrix3d; axis : byte; factor : double) : orvStatus; cdecl; external;
function orv_rotate_axis(var matrix : orvMatrix3d; axis : byte; angle : double) : orvStatus; cdecl; external;
function orv_transform_point(matrix : orvMatrixPtr; point : orvPointPtr;
  var result : orvPoint3d) : orvStatus; cdecl; external;
function orv_append_matrix(after : orvMatrixPtr; var target : orvMatrix3d) : orvStatus; cdecl; external;
function orv_combine_matrix(first, after : orvMatrixPtr; var result : orvMatrix3d) : orvStatus; cdecl; external;

function orv_set_perspective : orvStatus; cdecl; external;
function orv_reset_perspective : orvStatus; cdecl; external;
function orv_perspective_on : longint; cdecl; external;
function orv_max_x : longint; cdecl; external;
function orv_max_y : longint; cdecl; external;
function orv_max_color : longint; cdecl; external;
function orv_project_point(point : orvPointPtr; var result : orvScreenPoint) : orvStatus; cdecl; external;

function orv_obj3d_open(name : pchar; nameLength : longint; position : orvPointPtr; color : smallint;
  var handle : orvHandle) : orvStatus; cdecl; external;
function orv_complex_open(name : pchar; nameLength : longint; color : smallint;
  var handle : orvHandle) : orvStatus; cdecl; external;
function orv_object_done(handle : orvHandle) : orvStatus; cdecl; external;
function orv_object_show(handle : orvHandle) : orvStatus; cdecl; external;
function orv_object_hide(handle : orvHandle) : orvStatus; cdecl; external;
function orv_object_paint(handle : orvHandle) : orvStatus; cdecl; external;
function orv_object_project(handle : orvHandle) : orvStatus; cdecl; external;
function orv_object_move(handle : orvHandle; axis : byte; distance : double) : orvStatus; cdecl; external;
function orv_object_move_xyz(handle : orvHandle; dx, dy, dz : smallint) : orvStatus; cdecl; external;
function orv_object_scale(handle : orvHandle; axis : byte; factor : double) : orvStatus; cdecl; external;
function orv_object_scale_xyz(handle : orvHandle; fx, fy, fz : double) : orvStatus; cdecl; external;
function orv_object_rotate(handle : orvHandle; axis : byte; angle : double) : orvStatus; cdecl; external;
function orv_object_goto_3d_pos(handle : orvHandle; x, y, z : double) : orvStatus; cdecl; external;
function orv_object_freeze(handle : orvHandle) : orvStatus; cdecl; external;
function orv_object_find_center(handle : orvHandle) : orvStatus; cdecl; external;
function orv_object_reset_ctm(handle : orvHandle) : orvStatus; cdecl; external;
function orv_object_load(handle : orvHandle; var ioResult : smallint) : orvStatus; cdecl; external;
function orv_object_store(handle : orvHandle; var ioResult : smallint) : orvStatus; cdecl; external;
function orv_complex_move_child(handle : orvHandle; child : smallint; axis : byte;
  distance : double) : orvStatus; cdecl; external;
function orv_complex_rotate_child(handle : orvHandle; child : smallint; axis : byte;
  angle : double) : orvStatus; cdecl; external;
function orv_complex_scale_child(handle : orvHandle; child : smallint; axis : byte;
  factor : double) : orvStatus; cdecl; external;

function orv_graph_init : longint; cdecl; external;
function orv_graph_result : longint; cdecl; external;
function orv_graph_error_msg(code : longint; result : pchar; capacity : longint;
  var resultLength : longint) : orvStatus; cdecl; external;
function orv_graph_result_detail(result : pchar; capacity : longint;
  var resultLength : longint) : orvStatus; cdecl; external;
function orv_graph_max_color : longint; cdecl; external;
function orv_graph_max_x : longint; cdecl; external;
function orv_graph_max_y : longint; cdecl; external;
function orv_graph_set_color(color : longint) : orvStatus; cdecl; external;
function orv_graph_get_color : longint; cdecl; external;
function orv_graph_line(x1, y1, x2, y2 : longint) : orvStatus; cdecl; external;
function orv_graph_out_text_xy(x, y : longint; text : pchar; textLength : longint) : orvStatus; cdecl; external;
function orv_graph_clear_device : orvStatus; cdecl; external;
function orv_graph_restore_crt_mode : orvStatus; cdecl; external;
function orv_graph_close : longint; cdecl; external;
function orv_crt_read_key(var key : byte) : orvStatus; cdecl; external;
function orv_crt_key_pressed : longint; cdecl; external;

function orv_set_extents(maxX, maxY, maxColor : longint) : orvStatus; cdecl; external;
function orv_gdi_stock_object(index : longint) : ptrUInt; cdecl; external;
function orv_gdi_create_pen(style, width : longint; colour : longword; var pen : ptrUInt) : orvStatus; cdecl; external;
function orv_gdi_select_object(dc : pointer; obj : ptrUInt; var previous : ptrUInt) : orvStatus; cdecl; external;
function orv_gdi_delete_object(obj : ptrUInt) : longint; cdecl; external;
function orv_gdi_pen_count : longint; cdecl; external;
function orv_object_show_dc(handle : orvHandle; dc : pointer) : orvStatus; cdecl; external;
function orv_object_hide_dc(handle : orvHandle; dc : pointer) : orvStatus; cdecl; external;
function orv_object_paint_dc(handle : orvHandle; dc : pointer) : orvStatus; cdecl; external;
function orv_load_menu(name : pchar; nameLength : longint) : ptrUInt; cdecl; external;
function orv_load_icon(name : pchar; nameLength : longint) : ptrUInt; cdecl; external;
function orv_load_cursor(name : pchar; nameLength : longint) : ptrUInt; cdecl; external;
function orv_window_create(title : pchar; titleLength, x, y, width, height : longint; menu : ptrUInt;
  paint : orvPaintHandler; command : orvCommandHandler; context : pointer;
  var window : pointer) : orvStatus; cdecl; external;
function orv_window_run(window : pointer) : orvStatus; cdecl; external;
function orv_window_invalidate(window : pointer; erase : longint) : orvStatus; cdecl; external;
function orv_window_close(window : pointer) : orvStatus; cdecl; external;
function orv_window_normal_size(window : pointer; var width, height : longint) : orvStatus; cdecl; external;
function orv_window_destroy(window : pointer) : orvStatus; cdecl; external;
function orv_message_box(owner : pointer; text : pchar; textLength : longint; caption : pchar;
  captionLength : longint; flags : longint; var answer : longint) : orvStatus; cdecl; external;
function orv_dialog_execute(owner : pointer; name : pchar; nameLength : longint;
  var result : longint) : orvStatus; cdecl; external;

{ Stops the program with the run-time error the status names; a status
  below 200 (success, or an operation that found nothing to do) passes. }
procedure orvCheck(status : orvStatus);

{ Pascal's buffered output must reach the terminal before the library
  writes there or ends the run. }
procedure orvFlushOutput;

{ Closes graphics. A picture that could not be written is reported by the
  library once, as the program ends, and a run that was ending well then
  ends with 1. }
procedure orvCloseGraph;

{ The stop handler the units give the library: it ends a run (graphics or
  a window cannot be had, an interrupt, a picture that cannot be written)
  through here, so that the message joins the program's own output in
  order and the program's exit procedures run. }
procedure orvStopFromLibrary(exitCode : longint; message : pchar; messageLength : longint); cdecl;

{ A string's characters for the C side; an empty string gives nil. }
function orvChars(var s : string) : pchar;

{ The length of a terminated string; 0 for nil. }
function orvLength(text : pchar) : longint;

{ The text a C entry returns into a buffer. }
function orvText(var buffer; count : longint) : string;

implementation

{ orvexerr reports the run-time errors of every program that uses the units. }
uses math, orvexerr;

procedure orvCheck(status : orvStatus);
begin
  if status >= 200 then
    runError(status);
end;

procedure orvFlushOutput;
begin
  flush(output);
end;

procedure orvCloseGraph;
begin
  orv_graph_close;
end;

procedure orvStopFromLibrary(exitCode : longint; message : pchar; messageLength : longint); cdecl;
var
  i : longint;
begin
  if messageLength > 0 then
  begin
    for i := 0 to messageLength - 1 do
      write(orvCharsPtr(message)^[i]);
    writeln;
  end;
  halt(exitCode);
end;

function orvChars(var s : string) : pchar;
begin
  if length(s) = 0 then
    orvChars := nil
  else
    orvChars := @s[1];
end;

function orvLength(text : pchar) : longint;
var
  count : longint;
begin
  count := 0;
  if text <> nil then
    while text[count] <> #0 do
      inc(count);
  orvLength := count;
end;

function orvText(var buffer; count : longint) : string;
var
  s : string;
begin
  if count > 255 then
    count := 255;
  if count < 0 then
    count := 0;
  s[0] := chr(count);
  move(buffer, s[1], count);
  orvText := s;
end;

begin
  { The library computes with the processor's default floating-point
    behaviour (infinities and NaN instead of traps), as do the other
    programs of the toolkit; Free Pascal would turn them into run-time
    errors inside C++ frames. }
  setExceptionMask([exInvalidOp, exDenormalized, exZeroDivide, exOverflow, exUnderflow, exPrecision]);
end.

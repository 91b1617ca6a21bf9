{ The graphics layer for DOS programs: Orvex's 640 x 480 screen of colour
  numbers 0..15, shown in a window or written to a PNG file as ORVEX_SCREEN
  chooses. Programs that use project3 find graphics already started. }
unit graph;

{$mode tp}

interface

const
  grOk = 0;
  grNoInitGraph = -1;
  grNotDetected = -2;
  grFileNotFound = -3;
  grInvalidDriver = -4;
  grNoLoadMem = -5;
  grNoScanMem = -6;
  grNoFloodMem = -7;
  grFontNotFound = -8;
  grNoFontMem = -9;
  grInvalidMode = -10;
  grError = -11;
  grIOerror = -12;
  grInvalidFont = -13;
  grInvalidFontNum = -14;
  grInvalidVersion = -18;

  { The driver that asks for autodetection; there is one screen to find. }
  detect = 0;

{ Starts graphics, cleared, drawing in the highest colour. The driver and
  the path are not used; on failure graphDriver receives the result code. }
procedure initGraph(var graphDriver, graphMode : integer; pathToDriver : string);
{ The result of the last start or close; reading it resets it to grOk. }
function graphResult : integer;
function graphErrorMsg(errorCode : integer) : string;
function getMaxColor : word;
function getMaxX : integer;
function getMaxY : integer;
{ Colour numbers beyond 0..15 keep their low four bits. }
procedure setColor(color : word);
{ Both end points are drawn; the screen clips. }
procedure line(x1, y1, x2, y2 : integer);
{ Text in the 8 x 8 font, the top left of the first cell at (x, y). }
procedure outTextXY(x, y : integer; textString : string);
procedure clearDevice;
{ Text mode, so that what the program writes next is read on the console. }
procedure restoreCrtMode;
{ Ends graphics; the PNG file, if one is asked for, is written now. }
procedure closeGraph;

implementation

uses orvexc;

procedure initGraph(var graphDriver, graphMode : integer; pathToDriver : string);
var
  result : longint;
begin
  orvFlushOutput;
  result := orv_graph_init;
  if result <> grOk then
    graphDriver := result;
end;

function graphResult : integer;
begin
  graphResult := orv_graph_result;
end;

function graphErrorMsg(errorCode : integer) : string;
var
  buffer : array [0 .. 255] of char;
  count : longint;
begin
  count := 0;
  orvCheck(orv_graph_error_msg(errorCode, @buffer, 255, count));
  graphErrorMsg := orvText(buffer, count);
end;

function getMaxColor : word;
begin
  getMaxColor := orv_graph_max_color;
end;

function getMaxX : integer;
begin
  getMaxX := orv_graph_max_x;
end;

function getMaxY : integer;
begin
  getMaxY := orv_graph_max_y;
end;

procedure setColor(color : word);
begin
  orvCheck(orv_graph_set_color(color));
end;

procedure line(x1, y1, x2, y2 : integer);
begin
  orvCheck(orv_graph_line(x1, y1, x2, y2));
end;

procedure outTextXY(x, y : integer; textString : string);
begin
  orvCheck(orv_graph_out_text_xy(x, y, orvChars(textString), length(textString)));
end;

procedure clearDevice;
begin
  orvCheck(orv_graph_clear_device);
end;

procedure restoreCrtMode;
begin
  orvCheck(orv_graph_restore_crt_mode);
end;

procedure closeGraph;
begin
  orvFlushOutput;
  orvCloseGraph;
end;

end.

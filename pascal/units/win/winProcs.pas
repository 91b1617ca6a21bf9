{ The functions of the window framework's programming interface that
  Windows-flavour programs call: message boxes, resources, invalidation and
  the pens of a device context. }
unit winProcs;

{$mode tp}

interface

uses winTypes;

{ Shows a message box and gives the button chosen. Without a display the
  box is written as one line, "caption: text", and OK (or the first button)
  is the answer. }
function messageBox(wnd : HWnd; text, caption : PChar; style : word) : integer;
{ The program's resources: the menu ORMEN, the icon ORICO, the cursor ORCUR;
  0 for a name the program does not have. }
function loadMenu(instance : THandle; menuName : PChar) : HMenu;
function loadIcon(instance : THandle; iconName : PChar) : HIcon;
function loadCursor(instance : THandle; cursorName : PChar) : HCursor;
{ Asks for a paint of the whole window (the rectangle is not used); erase
  clears it first. }
procedure invalidateRect(wnd : HWnd; rect : PRect; erase : boolean);
{ The white or black stock pen; 0 for other numbers. }
function getStockObject(index : integer) : HGDIObj;
{ Selects a pen into a device context; the pen it replaces. }
function selectObject(dc : HDC; obj : HGDIObj) : HGDIObj;
{ Deletes a pen made by createPen; stock pens stay. False for a pen still
  selected into a device context or an unknown one. }
function deleteObject(obj : HGDIObj) : boolean;
{ A solid pen of width 1 in the colour; the program deletes it. }
function createPen(style, width : integer; color : TColorRef) : HPen;
function RGB(red, green, blue : byte) : TColorRef;

implementation

uses orvexc;

function messageBox(wnd : HWnd; text, caption : PChar; style : word) : integer;
var
  answer : longint;
begin
  answer := id_Ok;
  if orv_message_box(pointer(wnd), text, orvLength(text), caption, orvLength(caption), style, answer) = orvNotShown then
  begin
    writeln(caption, ': ', text);
    orvFlushOutput;
  end;
  messageBox := answer;
end;

function loadMenu(instance : THandle; menuName : PChar) : HMenu;
begin
  loadMenu := orv_load_menu(menuName, orvLength(menuName));
end;

function loadIcon(instance : THandle; iconName : PChar) : HIcon;
begin
  loadIcon := orv_load_icon(iconName, orvLength(iconName));
end;

function loadCursor(instance : THandle; cursorName : PChar) : HCursor;
begin
  loadCursor := orv_load_cursor(cursorName, orvLength(cursorName));
end;

procedure invalidateRect(wnd : HWnd; rect : PRect; erase : boolean);
begin
  orv_window_invalidate(pointer(wnd), ord(erase));
end;

function getStockObject(index : integer) : HGDIObj;
begin
  getStockObject := orv_gdi_stock_object(index);
end;

function selectObject(dc : HDC; obj : HGDIObj) : HGDIObj;
var
  previous : ptrUInt;
begin
  previous := 0;
  orv_gdi_select_object(pointer(dc), obj, previous);
  selectObject := previous;
end;

function deleteObject(obj : HGDIObj) : boolean;
begin
  deleteObject := orv_gdi_delete_object(obj) <> 0;
end;

function createPen(style, width : integer; color : TColorRef) : HPen;
var
  pen : ptrUInt;
begin
  pen := 0;
  orvCheck(orv_gdi_create_pen(style, width, color, pen));
  createPen := pen;
end;

function RGB(red, green, blue : byte) : TColorRef;
begin
  RGB := longint(red) or (longint(green) shl 8) or (longint(blue) shl 16);
end;

end.

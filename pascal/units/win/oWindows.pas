{ The window framework of Windows-flavour programs: the application, the
  objects that stand for windows, and their main window with its menu and
  paint. Menu commands reach the window's numbered dynamic methods through
  orvDispatch, which orfpc writes for every window type that has them. }
unit oWindows;

{$mode tp}

interface

uses winTypes;

const
  { The ranges of numbered dynamic methods: window messages, child
    notifications and menu commands. }
  wm_First = $0000;
  id_First = $8000;
  nf_First = $9000;
  cm_First = $A000;

  { The outer size of a window created without one. }
  defaultWindowWidth = 300;
  defaultWindowHeight = 300;

type
  PWindowsObject = ^TWindowsObject;
  TWindowsObject = object
    parent : PWindowsObject;
    hWindow : HWnd;
    constructor init(AParent : PWindowsObject);
    destructor done; virtual;
    { Makes the interface element; false when it could not be made. }
    function create : boolean; virtual;
    { Runs the numbered dynamic method for id (cm_First + a menu command);
      ids without one are passed over. }
    procedure orvDispatch(id : longint; var msg : TMessage); virtual;
    { Closes the window; the application's run ends when its main window
      is closed. }
    procedure closeWindow; virtual;
  end;

  TWindowAttr = record
    title : PChar;
    style : longint;
    exStyle : longint;
    x, y, w, h : integer;
    param : pointer;
    menu : HMenu;
    id : integer;
  end;

  PWindow = ^TWindow;
  TWindow = object(TWindowsObject)
    { The title, the position, the outer size (kept up to date with the
      window's size in the normal state) and the menu. }
    attr : TWindowAttr;
    constructor init(AParent : PWindowsObject; ATitle : PChar);
    destructor done; virtual;
    function create : boolean; virtual;
    procedure getWindowClass(var AWndClass : TWndClass); virtual;
    function getClassName : PChar; virtual;
    { Runs once the window exists, before its first paint. }
    procedure setupWindow; virtual;
    { Draws the whole window through paintDC; the default draws nothing. }
    procedure paint(paintDC : HDC; var paintInfo : TPaintStruct); virtual;
  end;

  PApplication = ^TApplication;
  TApplication = object
    name : PChar;
    mainWindow : PWindowsObject;
    status : integer;
    constructor init(AName : PChar);
    destructor done; virtual;
    { Sets mainWindow; the default makes none. }
    procedure initMainWindow; virtual;
    { Makes the main window and handles its events until it is closed. }
    procedure run; virtual;
  end;

var
  application : PApplication;

implementation

uses orvexc, orvexerr;

constructor TWindowsObject.init(AParent : PWindowsObject);
begin
  parent := AParent;
  hWindow := 0;
end;

destructor TWindowsObject.done;
begin
end;

function TWindowsObject.create : boolean;
begin
  create := false;
end;

procedure TWindowsObject.orvDispatch(id : longint; var msg : TMessage);
begin
end;

procedure TWindowsObject.closeWindow;
begin
  if hWindow <> 0 then
    orv_window_close(pointer(hWindow));
end;

{ The window's paint, called by the library with the device context. }
procedure paintWindow(context : pointer; dc : pointer); cdecl;
var
  window : PWindow;
  info : TPaintStruct;
  width, height : longint;
begin
  window := PWindow(context);
  width := window^.attr.w;
  height := window^.attr.h;
  if orv_window_normal_size(pointer(window^.hWindow), width, height) = orvOk then
  begin
    window^.attr.w := width;
    window^.attr.h := height;
  end;
  fillChar(info, sizeof(info), 0);
  info.hdc := ptrUInt(dc);
  info.fErase := true;
  info.rcPaint.right := window^.attr.w;
  info.rcPaint.bottom := window^.attr.h;
  window^.paint(ptrUInt(dc), info);
end;

{ A menu command, handed to the window's numbered dynamic method. }
procedure commandWindow(context : pointer; command : longint); cdecl;
var
  msg : TMessage;
begin
  fillChar(msg, sizeof(msg), 0);
  msg.receiver := PWindow(context)^.hWindow;
  msg.message := wm_Command;
  msg.wParam := command;
  PWindow(context)^.orvDispatch(cm_First + command, msg);
end;

constructor TWindow.init(AParent : PWindowsObject; ATitle : PChar);
begin
  TWindowsObject.init(AParent);
  fillChar(attr, sizeof(attr), 0);
  attr.title := ATitle;
  attr.x := cw_UseDefault;
  attr.y := cw_UseDefault;
  attr.w := defaultWindowWidth;
  attr.h := defaultWindowHeight;
end;

destructor TWindow.done;
begin
  orv_window_destroy(pointer(hWindow));
  hWindow := 0;
  TWindowsObject.done;
end;

function TWindow.create : boolean;
var
  windowClass : TWndClass;
  handle : pointer;
  x, y : longint;
begin
  fillChar(windowClass, sizeof(windowClass), 0);
  getWindowClass(windowClass);
  getClassName;
  x := attr.x;
  y := attr.y;
  if x = cw_UseDefault then
    x := orvDefaultPosition;
  if y = cw_UseDefault then
    y := orvDefaultPosition;
  handle := nil;
  orvFlushOutput;
  orvCheck(orv_window_create(attr.title, orvLength(attr.title), x, y, attr.w, attr.h, attr.menu,
    paintWindow, commandWindow, @self, handle));
  hWindow := ptrUInt(handle);
  if hWindow <> 0 then
    setupWindow;
  create := hWindow <> 0;
end;

procedure TWindow.getWindowClass(var AWndClass : TWndClass);
begin
  AWndClass.hInstance := HInstance;
  AWndClass.lpszClassName := getClassName;
end;

function TWindow.getClassName : PChar;
begin
  getClassName := 'OrvexWindow';
end;

procedure TWindow.setupWindow;
begin
end;

procedure TWindow.paint(paintDC : HDC; var paintInfo : TPaintStruct);
begin
end;

constructor TApplication.init(AName : PChar);
begin
  name := AName;
  mainWindow := nil;
  status := 0;
  application := @self;
  initMainWindow;
end;

destructor TApplication.done;
begin
  if mainWindow <> nil then
    dispose(mainWindow, done);
  mainWindow := nil;
end;

procedure TApplication.initMainWindow;
begin
end;

procedure TApplication.run;
begin
  if (mainWindow = nil) or not mainWindow^.create then
  begin
    status := -1;
    exit;
  end;
  orvFlushOutput;
  orvCheck(orv_window_run(pointer(mainWindow^.hWindow)));
end;

begin
  application := nil;
  orvErrorsInBox := true;
  orvCheck(orv_set_stop_handler(orvStopFromLibrary));
end.

{ The types and constants of the window framework's programming interface
  that Windows-flavour programs use: handles, the paint structure, the
  window class, messages, stock objects, pen styles and message box styles. }
unit winTypes;

{$mode tp}

interface

type
  { Handles are pointer-sized; 0 is no handle. }
  THandle = ptrUInt;
  HWnd = THandle;
  HDC = THandle;
  HMenu = THandle;
  HIcon = THandle;
  HCursor = THandle;
  HBrush = THandle;
  HPen = THandle;
  HGDIObj = THandle;
  HInst = THandle;
  TColorRef = longint;

  PRect = ^TRect;
  TRect = record
    left, top, right, bottom : integer;
  end;

  TPaintStruct = record
    hdc : THandle;
    fErase : boolean;
    rcPaint : TRect;
  end;

  TWndClass = record
    style : word;
    hInstance : THandle;
    hIcon : THandle;
    hCursor : THandle;
    hbrBackground : THandle;
    lpszMenuName : PChar;
    lpszClassName : PChar;
  end;

  PMessage = ^TMessage;
  TMessage = record
    receiver : THandle;
    message : word;
    wParam : word;
    lParam : longint;
    result : longint;
  end;

const
  { Stock objects. }
  white_Pen = 6;
  black_Pen = 7;
  null_Pen = 8;

  { Pen styles; every pen is drawn solid. }
  ps_Solid = 0;
  ps_Dash = 1;
  ps_Dot = 2;

  { Message box buttons and icons. }
  mb_Ok = $0000;
  mb_OkCancel = $0001;
  mb_AbortRetryIgnore = $0002;
  mb_YesNoCancel = $0003;
  mb_YesNo = $0004;
  mb_RetryCancel = $0005;
  mb_IconHand = $0010;
  mb_IconStop = $0010;
  mb_IconQuestion = $0020;
  mb_IconExclamation = $0030;
  mb_IconAsterisk = $0040;
  mb_IconInformation = $0040;

  { The buttons that end a message box or dialog. }
  id_Ok = 1;
  id_Cancel = 2;
  id_Abort = 3;
  id_Retry = 4;
  id_Ignore = 5;
  id_Yes = 6;
  id_No = 7;

  { Window messages. }
  wm_Paint = $000F;
  wm_Close = $0010;
  wm_Timer = $0113;
  wm_Command = $0111;

  { The position or size that leaves the choice to the system. }
  cw_UseDefault = integer($8000);

var
  { The program's instance, which its resources are loaded from. }
  HInstance : THandle;

implementation

begin
  HInstance := 1;
end.

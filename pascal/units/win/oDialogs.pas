{ Dialogs of Windows-flavour programs, made from the program's dialog
  resources (the about dialog ORABO). }
unit oDialogs;

{$mode tp}

interface

uses winTypes, oWindows;

type
  PDialog = ^TDialog;
  TDialog = object(TWindowsObject)
    name : PChar;
    constructor init(AParent : PWindowsObject; AName : PChar);
    destructor done; virtual;
    { Shows the dialog modally; the id of the button that ended it (id_Ok
      at once when there is no display), or id_Cancel for a dialog the
      program does not have. }
    function execute : integer; virtual;
  end;

implementation

uses orvexc;

constructor TDialog.init(AParent : PWindowsObject; AName : PChar);
begin
  TWindowsObject.init(AParent);
  name := AName;
end;

destructor TDialog.done;
begin
  TWindowsObject.done;
end;

function TDialog.execute : integer;
var
  owner : pointer;
  result : longint;
begin
  owner := nil;
  if parent <> nil then
    owner := pointer(parent^.hWindow);
  result := id_Cancel;
  orvFlushOutput;
  if orv_dialog_execute(owner, name, orvLength(name), result) >= 200 then
    result := id_Cancel;
  execute := result;
end;

end.

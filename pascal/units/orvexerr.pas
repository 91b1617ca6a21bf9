{ How programs that use the Orvex units end on a run-time error: with one
  readable line on standard error ("Run-time error: division by zero"), in
  a window program also in an "Alert" box when its window is on the
  display, and with the run-time error's number as the exit code:

    200 division by zero
    201 a number out of range (a loop count, or another value that must be
        a whole number)
    203 out of memory
    205 floating-point overflow
    207 invalid floating-point operation
    210 an object used that was never made, or after done
    215 arithmetic overflow
    216 access violation
    217 any other error (the library failed, an exception of the program's)

  The errors come as exceptions (division by zero, range and object checks)
  or as run-time errors the units stop with (orvCheck); both end here. }
unit orvexerr;

{$mode objfpc}

interface

var
  { Set by the window units: errors are shown in a box as well. }
  orvErrorsInBox : boolean = false;

{ The readable text of a run-time error number, without "Run-time error: ". }
function orvErrorText(code : longint) : string;

{ Ends the program as error 210 does, naming the object slot of a program
  ork wrote that was used before anything was put into it: "object reference
  is nil (E5 never loaded)". }
procedure orvStopOnEmptySlot(slot : longint);

implementation

uses sysutils, orvexc;

const
  alertCaption : pchar = 'Alert';
  { mb_iconExclamation or mb_ok, as the programs' own error boxes. }
  alertStyle = $30;

var
  previousExit : codepointer;

function orvErrorText(code : longint) : string;
begin
  case code of
    200 : result := 'division by zero';
    201 : result := 'number out of range (a loop count, or another value that must be a whole number)';
    203 : result := 'out of memory';
    205 : result := 'floating-point overflow';
    207 : result := 'invalid floating-point operation';
    210 : result := 'object reference is nil (an object used that was never loaded or made, or after done)';
    215 : result := 'arithmetic overflow';
    216 : result := 'access violation';
    217 : result := 'the Orvex library failed';
  else
    result := 'error ' + intToStr(code);
  end;
end;

{ The run-time error number an exception stands for. }
function codeOf(failure : TObject) : longint;
begin
  if failure is EDivByZero then result := 200
  else if failure is ERangeError then result := 201
  else if failure is EOutOfMemory then result := 203
  else if failure is EOverflow then result := 205
  else if failure is EInvalidOp then result := 207
  else if failure is EObjectCheck then result := 210
  else if failure is EIntOverflow then result := 215
  else if failure is EAccessViolation then result := 216
  else result := 217;
end;

procedure say(const text : string);
var
  line : string;
  answer : longint;
begin
  line := 'Run-time error: ' + text;
  orvFlushOutput;
  writeln(stderr, line);
  flush(stderr);
  if orvErrorsInBox then
  begin
    answer := 0;
    { Without a display the line above is all there is. }
    orv_message_box(nil, @line[1], length(line), alertCaption, length(alertCaption), alertStyle, answer);
  end;
end;

procedure unhandled(failure : TObject; address : CodePointer; frameCount : longint; frames : PCodePointer);
var
  code : longint;
begin
  code := codeOf(failure);
  if code <> 217 then
    say(orvErrorText(code))
  else if failure is Exception then
    say(Exception(failure).message)
  else
    say(failure.className);
  halt(code);
end;

procedure orvStopOnEmptySlot(slot : longint);
begin
  say('object reference is nil (E' + intToStr(slot) + ' never loaded)');
  halt(210);
end;

{ A run-time error the units or the program stopped with (runError, or
  orvCheck passing on the library's status). }
procedure sayRunError;
begin
  exitProc := previousExit;
  if errorAddr <> nil then
  begin
    say(orvErrorText(exitCode));
    errorAddr := nil;
  end;
end;

initialization
  exceptProc := @unhandled;
  previousExit := exitProc;
  exitProc := @sayRunError;
end.

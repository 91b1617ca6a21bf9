{ The keyboard for DOS programs: keys come from the graphics window while
  graphics are on and from the terminal in text mode; with no one to press
  a key (the PNG screen) a wait ends at once. }
unit crt;

{$mode tp}

interface

{ Waits for a key and takes it. Keys without a character come as #0
  followed by their scan code. }
function readKey : char;
{ True when a key is waiting. }
function keyPressed : boolean;

implementation

uses orvexc;

function readKey : char;
var
  key : byte;
begin
  { What the program wrote must be on the screen before it waits. }
  orvFlushOutput;
  key := 0;
  orvCheck(orv_crt_read_key(key));
  readKey := chr(key);
end;

function keyPressed : boolean;
begin
  orvFlushOutput;
  keyPressed := orv_crt_key_pressed <> 0;
end;

end.

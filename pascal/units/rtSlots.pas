{ The object slots of a program ork wrote, as orfpc compiles it: the
  program's "obj : array [ 1 .. 9 ] of baseObjectPtr" becomes an
  orvObjectSlots, which is indexed and assigned as the array was, so that
  the program's text reads the same. Reading a slot nothing was put into
  ends the program with error 210 and the slot's number, where the array
  would only say that some object was nil. }
unit rtSlots;

{$mode objfpc}
{$modeswitch advancedrecords}

interface

uses rtObj;

type
  orvSlotNumber = 1 .. 9;

  orvObjectSlots = record
  private
    items : array [orvSlotNumber] of baseObjectPtr;
    function get(slot : orvSlotNumber) : baseObjectPtr;
    procedure put(slot : orvSlotNumber; value : baseObjectPtr);
  public
    { A constant slot outside 1 .. 9 is rejected by the compiler, as the
      array's index was. }
    property item[slot : orvSlotNumber] : baseObjectPtr read get write put; default;
  end;

implementation

uses orvexerr;

{ Every use of a slot in such a program goes through the object it holds,
  so an empty slot read is an empty slot used. }
function orvObjectSlots.get(slot : orvSlotNumber) : baseObjectPtr;
begin
  result := items[slot];
  if result = nil then
    orvStopOnEmptySlot(slot);
end;

procedure orvObjectSlots.put(slot : orvSlotNumber; value : baseObjectPtr);
begin
  items[slot] := value;
end;

end.

{ Projection of world points onto the drawing surface, the perspective
  switch, the screen extents, and the DOS graphics start-up that every
  program using this unit runs before its own code. }
unit project3;

{$mode tp}

interface

uses hdr3d;

procedure setPerspective;
procedure resetPerspective;
function perspectiveOn : boolean;

{ The largest pixel coordinates and the highest colour number of the
  graphics screen, filled when graphics start. }
function maxX : integer;
function maxY : integer;
function maxColor : integer;

{ Maps the world square -500..+500 onto 0..maxX and 0..maxY. }
function projectPoint(const point : point3d) : screenPoint;

implementation

uses orvexc;

{ The graphics screen's extents are the library's own. }
procedure passExtents;
begin
end;

{$I project3Body.inc}

function maxX : integer;
begin
  maxX := orv_max_x;
end;

function maxY : integer;
begin
  maxY := orv_max_y;
end;

function maxColor : integer;
begin
  maxColor := orv_max_color;
end;

var
  previousExit : codepointer;

{ Every way out of the program (normal end, halt, run-time error) returns
  the screen to text mode; closing graphics twice is harmless. }
procedure closeGraphicsAtExit;
begin
  exitProc := previousExit;
  orvCloseGraph;
end;

begin
  previousExit := exitProc;
  exitProc := @closeGraphicsAtExit;
  orvCheck(orv_set_stop_handler(orvStopFromLibrary));
  orvFlushOutput;
  orvCheck(orv_start_graphics);
end.

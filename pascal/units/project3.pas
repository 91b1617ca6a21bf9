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

procedure setPerspective;
begin
  orvCheck(orv_set_perspective);
end;

procedure resetPerspective;
begin
  orvCheck(orv_reset_perspective);
end;

function perspectiveOn : boolean;
begin
  perspectiveOn := orv_perspective_on <> 0;
end;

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

function projectPoint(const point : point3d) : screenPoint;
var
  source : orvPoint3d;
  target : orvScreenPoint;
  value : screenPoint;
begin
  source.x := point.x;
  source.y := point.y;
  source.z := point.z;
  orvCheck(orv_project_point(@source, target));
  value.x := target.x;
  value.y := target.y;
  projectPoint := value;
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

{ Projection of world points onto a window, the perspective switch and the
  extents: Windows-flavour programs set maxX and maxY themselves (from their
  window's size) before the objects project. }
unit project3;

{$mode tp}

interface

uses hdr3d;

procedure setPerspective;
procedure resetPerspective;
function perspectiveOn : boolean;

var
  { The largest pixel coordinates the objects project onto, and the colour
    number objects are opened with; the library reads them at every object
    operation. }
  maxX, maxY, maxColor : integer;

{ Maps the world square -500..+500 onto 0..maxX and 0..maxY. }
function projectPoint(const point : point3d) : screenPoint;

{ Hands maxX, maxY and maxColor to the library. }
procedure passExtents;

implementation

uses orvexc;

procedure passExtents;
begin
  orvCheck(orv_set_extents(maxX, maxY, maxColor));
end;

{$I project3Body.inc}

begin
  maxX := 0;
  maxY := 0;
  { The highest colour number of the table Windows programs draw with. }
  maxColor := 15;
end.

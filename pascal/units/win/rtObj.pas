{ The object types of the Orvex library for Windows-flavour programs: simple
  wireframe objects read from ".3d2" files and complex objects of up to 15
  children read from ".3ds" files, drawn through a window's device context
  with its pens. Every operation first hands project3's maxX, maxY and
  maxColor to the library, so that objects project onto the extents the
  program set last. }
unit rtObj;

{$mode tp}

interface

uses hdr3d, ctm3d, winTypes;

type
  baseObjectPtr = ^baseObject;
  obj3dPtr = ^obj3d;
  complexObjPtr = ^complexObj;

  { The common base. The geometry lives in the library; every operation,
    virtual here in the toolkit's slot order, is carried out there by the
    object's own type. A type derived here may override them for its own
    callers, but the library's operations call one another inside the
    library (show paints with the library's paint). After done every
    operation stops the program with run-time error 210. }
  baseObject = object
    handle : pointer;
    { Run by the derived types' open; the object holds nothing yet. }
    constructor init(name : string; color : integer);
    destructor done; virtual;
    { Paints with the black stock pen; dc gets its pen back. }
    procedure show(dc : HDC); virtual;
    { Paints with the white stock pen, erasing an unchanged object; dc gets
      its pen back. }
    procedure hide(dc : HDC); virtual;
    { Draws every line with the pen dc holds. }
    procedure paint(dc : HDC); virtual;
    procedure project; virtual;
    procedure move(axis : axis3d; distance : real); virtual;
    procedure moveXYZ(dx, dy, dz : integer); virtual;
    { Stretches about the object's reference point. }
    procedure scale(axis : axis3d; factor : real); virtual;
    procedure scaleXYZ(fx, fy, fz : real); virtual;
    { Turns about the line through the reference point parallel to the
      axis; the angle in degrees. }
    procedure rotate(axis : axis3d; angle : real); virtual;
    { Moves by whole units so that the reference point lands on the target. }
    procedure goto3DPos(x, y, z : real); virtual;
    procedure freeze; virtual;
    procedure findCenter; virtual;
    procedure resetCTM; virtual;
    { Reads the object file; 0 or the I/O result code. }
    function load : integer; virtual;
    { Writes the object file; 0 or the I/O result code. }
    function store : integer; virtual;
  end;

  { Numbered points and the lines between them. }
  obj3d = object(baseObject)
    constructor open(name : string; position : point3d; color : integer);
  end;

  { Up to 15 simple children that move as one body, each also movable alone.
    The child operations on a child that does not exist, or on an object
    that is not complex, do nothing. }
  complexObj = object(baseObject)
    constructor open(name : string; color : integer);
    procedure moveChild(child : integer; axis : axis3d; distance : real);
    procedure rotateChild(child : integer; axis : axis3d; angle : real);
    procedure scaleChild(child : integer; axis : axis3d; factor : real);
  end;

implementation

uses orvexc, project3;

constructor baseObject.init(name : string; color : integer);
begin
  handle := nil;
end;

destructor baseObject.done;
begin
  orvCheck(orv_object_done(handle));
  handle := nil;
end;

procedure baseObject.show(dc : HDC);
begin
  passExtents;
  orvCheck(orv_object_show_dc(handle, pointer(dc)));
end;

procedure baseObject.hide(dc : HDC);
begin
  passExtents;
  orvCheck(orv_object_hide_dc(handle, pointer(dc)));
end;

procedure baseObject.paint(dc : HDC);
begin
  passExtents;
  orvCheck(orv_object_paint_dc(handle, pointer(dc)));
end;

procedure baseObject.project;
begin
  passExtents;
  orvCheck(orv_object_project(handle));
end;

procedure baseObject.move(axis : axis3d; distance : real);
begin
  passExtents;
  orvCheck(orv_object_move(handle, ord(axis), distance));
end;

procedure baseObject.moveXYZ(dx, dy, dz : integer);
begin
  passExtents;
  orvCheck(orv_object_move_xyz(handle, dx, dy, dz));
end;

procedure baseObject.scale(axis : axis3d; factor : real);
begin
  passExtents;
  orvCheck(orv_object_scale(handle, ord(axis), factor));
end;

procedure baseObject.scaleXYZ(fx, fy, fz : real);
begin
  passExtents;
  orvCheck(orv_object_scale_xyz(handle, fx, fy, fz));
end;

procedure baseObject.rotate(axis : axis3d; angle : real);
begin
  passExtents;
  orvCheck(orv_object_rotate(handle, ord(axis), angle));
end;

procedure baseObject.goto3DPos(x, y, z : real);
begin
  passExtents;
  orvCheck(orv_object_goto_3d_pos(handle, x, y, z));
end;

procedure baseObject.freeze;
begin
  passExtents;
  orvCheck(orv_object_freeze(handle));
end;

procedure baseObject.findCenter;
begin
  passExtents;
  orvCheck(orv_object_find_center(handle));
end;

procedure baseObject.resetCTM;
begin
  passExtents;
  orvCheck(orv_object_reset_ctm(handle));
end;

function baseObject.load : integer;
var
  ioResult : smallint;
begin
  ioResult := 0;
  passExtents;
  orvCheck(orv_object_load(handle, ioResult));
  load := ioResult;
end;

function baseObject.store : integer;
var
  ioResult : smallint;
begin
  ioResult := 0;
  passExtents;
  orvCheck(orv_object_store(handle, ioResult));
  store := ioResult;
end;

constructor obj3d.open(name : string; position : point3d; color : integer);
var
  origin : orvPoint3d;
begin
  baseObject.init(name, color);
  origin.x := position.x;
  origin.y := position.y;
  origin.z := position.z;
  passExtents;
  orvCheck(orv_obj3d_open(orvChars(name), length(name), @origin, color, handle));
end;

constructor complexObj.open(name : string; color : integer);
begin
  baseObject.init(name, color);
  passExtents;
  orvCheck(orv_complex_open(orvChars(name), length(name), color, handle));
end;

procedure complexObj.moveChild(child : integer; axis : axis3d; distance : real);
begin
  passExtents;
  orvCheck(orv_complex_move_child(handle, child, ord(axis), distance));
end;

procedure complexObj.rotateChild(child : integer; axis : axis3d; angle : real);
begin
  passExtents;
  orvCheck(orv_complex_rotate_child(handle, child, ord(axis), angle));
end;

procedure complexObj.scaleChild(child : integer; axis : axis3d; factor : real);
begin
  passExtents;
  orvCheck(orv_complex_scale_child(handle, child, ord(axis), factor));
end;

end.

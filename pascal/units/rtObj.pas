{ The object types of the Orvex library: simple wireframe objects read from
  ".3d2" files and complex objects of up to 15 children read from ".3ds"
  files, drawn on the graphics screen in numbered colours. }
unit rtObj;

{$mode tp}

interface

uses hdr3d, ctm3d;

{$I rtObjTypes.inc}
    { Paints in the object's colour, which stays the drawing colour. }
    procedure show; virtual;
    { Paints in colour 0, erasing an unchanged object. }
    procedure hide; virtual;
    { Draws every line in the current colour. }
    procedure paint; virtual;
{$I rtObjOperations.inc}

implementation

uses orvexc;

{ The graphics screen's extents are the library's own. }
procedure passExtents;
begin
end;

{$I rtObjBody.inc}

procedure baseObject.show;
begin
  orvCheck(orv_object_show(handle));
end;

procedure baseObject.hide;
begin
  orvCheck(orv_object_hide(handle));
end;

procedure baseObject.paint;
begin
  orvCheck(orv_object_paint(handle));
end;

end.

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

{$I rtObjTypes.inc}
    { Paints with the black stock pen; dc gets its pen back. }
    procedure show(dc : HDC); virtual;
    { Paints with the white stock pen, erasing an unchanged object; dc gets
      its pen back. }
    procedure hide(dc : HDC); virtual;
    { Draws every line with the pen dc holds. }
    procedure paint(dc : HDC); virtual;
{$I rtObjOperations.inc}

implementation

uses orvexc, project3;

{$I rtObjBody.inc}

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

end.

{ Basic types of the Orvex library: points, axes, screen points, the
  oblique view's angles and the default-extension rule. }
unit hdr3d;

{$mode tp}

interface

type
  { The axis codes, one byte wide. }
  axis3d = (x, y, z);

  point3d = record
    x, y, z : real;
  end;

  { A pixel of the drawing surface, row 0 at the top. }
  screenPoint = record
    x, y : integer;
  end;

const
  { The oblique view's angles in degrees. }
  obliqueAngleX = 45;
  obliqueAngleY = 45;

{ Appends '.' and ext to a name that holds no '.' anywhere (a directory
  part included), cut to 255 characters; other names stay as they are. }
procedure defaultExtension(var name : string; ext : string);

implementation

uses orvexc;

procedure defaultExtension(var name : string; ext : string);
var
  buffer : array [0 .. 255] of char;
  count : longint;
begin
  count := 0;
  orvCheck(orv_default_extension(orvChars(name), length(name), orvChars(ext), length(ext),
    @buffer, 255, count));
  name := orvText(buffer, count);
end;

end.

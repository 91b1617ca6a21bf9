{ The current transformation of an object: a 3 x 3 matrix plus a
  translation row, points transformed as row vectors, every operation
  composing "first the existing transformation, then the new one". }
unit ctm3d;

{$mode tp}

interface

uses hdr3d;

type
  { Rows for input x, y and z (indices 0..8, row by row), then the
    translation row (9..11). }
  matrix3d = array [0 .. 11] of real;

procedure setIdentity(var matrix : matrix3d);
procedure copyMatrix(var matrix : matrix3d; const source : matrix3d);
procedure translate(var matrix : matrix3d; dx, dy, dz : real);
procedure translateAxis(var matrix : matrix3d; axis : axis3d; distance : real);
procedure scaleAxes(var matrix : matrix3d; fx, fy, fz : real);
procedure scaleAxis(var matrix : matrix3d; axis : axis3d; factor : real);
{ A positive angle in degrees turns y towards z, z towards x, x towards y. }
procedure rotateAxis(var matrix : matrix3d; axis : axis3d; angle : real);
function transformPoint(const matrix : matrix3d; const point : point3d) : point3d;
{ target := target followed by after. }
procedure appendMatrix(const after : matrix3d; var target : matrix3d);
{ result := first followed by after. }
procedure combineMatrix(const first, after : matrix3d; var result : matrix3d);

implementation

uses orvexc;

{ matrix3d and orvMatrix3d are both twelve doubles in the same order. }
{$if sizeof(real) <> 8}
  {$error the library computes in double precision: real must be a double}
{$endif}

procedure setIdentity(var matrix : matrix3d);
begin
  orvCheck(orv_set_identity(orvMatrixPtr(@matrix)^));
end;

procedure copyMatrix(var matrix : matrix3d; const source : matrix3d);
begin
  orvCheck(orv_copy_matrix(orvMatrixPtr(@matrix)^, @source));
end;

procedure translate(var matrix : matrix3d; dx, dy, dz : real);
begin
  orvCheck(orv_translate(orvMatrixPtr(@matrix)^, dx, dy, dz));
end;

procedure translateAxis(var matrix : matrix3d; axis : axis3d; distance : real);
begin
  orvCheck(orv_translate_axis(orvMatrixPtr(@matrix)^, ord(axis), distance));
end;

procedure scaleAxes(var matrix : matrix3d; fx, fy, fz : real);
begin
  orvCheck(orv_scale_axes(orvMatrixPtr(@matrix)^, fx, fy, fz));
end;

procedure scaleAxis(var matrix : matrix3d; axis : axis3d; factor : real);
begin
  orvCheck(orv_scale_axis(orvMatrixPtr(@matrix)^, ord(axis), factor));
end;

procedure rotateAxis(var matrix : matrix3d; axis : axis3d; angle : real);
begin
  orvCheck(orv_rotate_axis(orvMatrixPtr(@matrix)^, ord(axis), angle));
end;

function transformPoint(const matrix : matrix3d; const point : point3d) : point3d;
var
  source, target : orvPoint3d;
  value : point3d;
begin
  source.x := point.x;
  source.y := point.y;
  source.z := point.z;
  orvCheck(orv_transform_point(@matrix, @source, target));
  value.x := target.x;
  value.y := target.y;
  value.z := target.z;
  transformPoint := value;
end;

procedure appendMatrix(const after : matrix3d; var target : matrix3d);
begin
  orvCheck(orv_append_matrix(@after, orvMatrixPtr(@target)^));
end;

procedure combineMatrix(const first, after : matrix3d; var result : matrix3d);
begin
  orvCheck(orv_combine_matrix(@first, @after, orvMatrixPtr(@result)^));
end;

end.

{ ORVDEMO: the Orvex DOS demo as a Pascal program. It loads the pyramid
  pyr.3D2 and turns and slides it through a fixed choreography, painting
  every step in a random colour without erasing, so that the screen fills
  with coloured trails. Compile it with:  orfpc ORVDEMO.PAS }

program orvDemo;

uses
	crt
	,graph
	,rtObj
	,project3
	,hdr3d
	,ctm3d
	;

const
	zeroPoint	: point3d = (x:0.0; y:0.0; z:0.0);
	banner = 'Orvex demo program - wireframes in motion, by the Orvex developers';

var
	demoObject	: obj3dPtr;
	ee	: integer;
	i	: integer;
	ch	: char;
	colourState	: longword;

{ The same error procedure as every generated DOS program. }
procedure error(i : byte; j : word);
var
	errStr	: string[20];
	a	: char;
begin
	restoreCrtMode;
	case i of
		1 : errStr := 'I/O error #'
		else errStr := 'General error #'
	end; { case }
	writeln;
	write(errStr);
	if (j <> 0) then
		writeln(j)
	else
		writeln;
	a := readKey;
	closeGraph;
	halt(1)
end; {error}

{ A pseudo-random colour in 1..maxColor from a 32-bit xorshift generator
  with a fixed start, so that every run paints the same picture, and the
  same picture as the demo built into the toolkit. }
function randomColour : integer;
var
	state	: qword;
begin
	state := colourState;
	state := (state xor (state shl 13)) and $FFFFFFFF;
	state := state xor (state shr 17);
	state := (state xor (state shl 5)) and $FFFFFFFF;
	colourState := state;
	randomColour := 1 + ((state * qword(maxColor)) shr 32);
end; {randomColour}

procedure newColour;
begin
	setColor(randomColour);
end; {newColour}

begin
	colourState := $0DE3005B;
	outTextXY(80, 10, banner);
	resetPerspective;
	demoObject := new(obj3dPtr, open('pyr.3D2', zeroPoint, maxColor));
	ee := demoObject^.load;
	if (ee <> 0) then
		error(1, ee);
	demoObject^.goto3DPos(0, 0, 0);
	resetPerspective;

	for i := 1 to 15 do begin
		newColour;
		demoObject^.paint;
		demoObject^.rotate(z, 12);
	end;
	for i := 1 to 60 do begin
		newColour;
		demoObject^.paint;
		demoObject^.rotate(x, 6);
		demoObject^.paint;
	end;
	demoObject^.paint;
	demoObject^.rotate(z, 180);
	for i := 1 to 60 do begin
		newColour;
		demoObject^.paint;
		demoObject^.rotate(y, 6);
		demoObject^.paint;
	end;
	for i := 1 to 120 do begin
		newColour;
		demoObject^.paint;
		demoObject^.rotate(x, 6);
		demoObject^.paint;
		demoObject^.paint;
		demoObject^.rotate(y, 6);
		demoObject^.paint;
	end;
	for i := 1 to 120 do begin
		newColour;
		demoObject^.paint;
		demoObject^.rotate(x, 3);
		demoObject^.paint;
		demoObject^.paint;
		demoObject^.rotate(y, 3);
		demoObject^.paint;
		demoObject^.paint;
		demoObject^.rotate(z, 6);
		demoObject^.paint;
	end;
	for i := 1 to 30 do begin
		newColour;
		demoObject^.paint;
		demoObject^.rotate(z, 6);
		demoObject^.paint;
	end;
	for i := 1 to 120 do begin
		newColour;
		demoObject^.paint;
		demoObject^.rotate(x, 3);
		demoObject^.paint;
		demoObject^.paint;
		demoObject^.rotate(y, 6);
		demoObject^.paint;
		demoObject^.paint;
		demoObject^.rotate(z, 3);
		demoObject^.paint;
	end;
	for i := 1 to 450 do begin
		newColour;
		demoObject^.paint;
		demoObject^.move(x, -1);
		demoObject^.rotate(x, 3);
		demoObject^.paint;
	end;

	ch := readKey;
	closeGraph;
end.

// The scripts both flavours of generated programs are tested with, against
// the interpreter's reading of the same scripts.
#pragma once

#include <ostream>

namespace orvex::test {

// Scripts in the compact form, where operands of words, switches and axes
// follow their command letter directly. ornScript, when given, is the script
// whose picture orn must paint for the program's picture: the documented
// difference made explicit.
struct ScriptCase {
    const char* name;
    const char* script;
    const char* ornScript = nullptr;
};

inline const ScriptCase kScriptCases[] = {
    // The readings agree.
    {"simple_object_in_the_start_colour", "E1 lpyr P"},
    {"move_along_each_axis", "E1 lpyr mX 100 mY -50 mZ 30 #12 P"},
    {"rotate_about_each_axis", "E1 lpyr rX 30 rY 45 rZ -60 #10 P"},
    {"scale_along_each_axis", "E1 lpyr sX 1.5 sY 0.5 sZ 2 #9 P"},
    {"goto_and_back_to_the_origin", "E1 lpyr G 100,-200,50 #14 P Z #13 P"},
    {"lower_case_letters", "e2 lpyr v1=40 g v1,-v1,0 o1 #12 p z o0 b p w p"},
    {"white_erase_and_numbered_colours", "E1 lpyr W P #4 rZ 20 P B P rZ 20 W P"},
    {"perspective_on_and_off", "E1 lbox O1 rY 30 #11 P O0 mX 200 #10 P"},
    {"several_slots", "E1 lpyr E2 lbox E1 mX -200 E2 mX 200 rX 20 E1 #12 P E2 #11 P E1 #3 P"},
    {"complex_object_and_its_children", "E1 Ltable rX 15 M1 Y 40 R2 Z 30 S3 Y 1.5 #13 P"},
    {"variables_and_arithmetic", "V1=3 V2=V1*2+1 E1 lpyr mX V2*10 mY -(V1+1)*20 mZ 2^3*10 rY 10%4 #V1+4 P"},
    {"loop_whose_extra_pass_changes_nothing", "E1 lpyr #5 >3 P <"},
    // The program runs a loop n times, orn n + 1 times.
    {"loop_runs_once_less", "E1 lpyr >3 V1=V1+1 #V1 P rZ 20 <", "E1 lpyr >2 V1=V1+1 #V1 P rZ 20 <"},
    {"nested_loops_each_once_less", "E1 lpyr >2 >1 V1=V1+1 #V1 P rZ 15 < mX 80 < #15 P",
     "E1 lpyr >1 >0 V1=V1+1 #V1 P rZ 15 < mX 80 < #15 P"},
    {"loop_with_a_whole_colour", "E1 lpyr >3 #13 P rZ 20 <", "E1 lpyr >2 #13 P rZ 20 <"},
    // G and r truncate in the program.
    {"goto_truncates", "E1 lpyr G 100.9,-50.9,30.7 #12 P", "E1 lpyr G 100,-50,30 #12 P"},
    {"rotate_truncates", "E1 lpyr rZ 30.9 rX -20.5 #10 P", "E1 lpyr rZ 30 rX -20 #10 P"},
    // E truncates in the program and rounds in orn.
    {"element_truncates", "E1 lpyr E2 lbox E1.6 mX 150 #12 P", "E1 lpyr E2 lbox E1 mX 150 #12 P"},
    // O switches perspective on for any number but 0 in the program.
    {"any_number_switches_perspective_on", "E1 lbox O2 rY 30 #11 P", "E1 lbox O1 rY 30 #11 P"},
    // A backslash is passed over in the program; orn ends the line there.
    {"text_behind_a_backslash_is_translated", "E1 lpyr \\ #12 P", "E1 lpyr #12 P"},
};

// Names the case in test listings instead of its bytes.
inline void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }

}  // namespace orvex::test

#pragma once
// The PDF writer stands apart from the platform: the program gives it the system's opener here,
// at start-up, so OpenDoc opens a finished file with the user's default program.
namespace q4 {

// Every PDF writer without an opener of its own opens through shell::ApriConProgrammaPredefinito.
void InstallaApritorePdf();

}  // namespace q4

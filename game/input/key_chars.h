#pragma once
// The characters keys type: the Hungarian layout in code page 1250.

// A key's character with Shift or Alt, or 0 for none.
char key_to_char(int key, int shift, int alt);

// What a key types into the console or a text field: nothing when the
// layout's own character for it follows as a character message, otherwise
// key_to_char (keys that arrive without a character message).
char key_typed_char(int key, int shift, int alt);

# Writes each ```cpp block of a Markdown file to dir/example-N.cpp.
/^```cpp$/ { n++; on = 1; next }
/^```$/ { on = 0 }
on { print > (dir "/example-" n ".cpp") }

# cmake -DOUTPUT=file.cpp -DFILES="a|b" -P EmbedAssets.cmake: writes the files as byte arrays
# into a C++ source, so the program serves them without reading its own folder.
set(body "#include \"web/assets.h\"\n\nnamespace kelvo::web {\n\nnamespace {\n")
set(table "")
set(index 0)
string(REPLACE "|" ";" FILES "${FILES}")
foreach(file IN LISTS FILES)
    file(READ ${file} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    get_filename_component(name ${file} NAME)
    string(APPEND body "constexpr char kAsset${index}[] = {${bytes} 0};\n")
    string(APPEND table "    {\"${name}\", {kAsset${index}, sizeof kAsset${index} - 1}},\n")
    math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "\n}  // namespace\n\nconst std::vector<Asset>& assets() {\n"
       "    static const std::vector<Asset> kAll = {\n${table}    };\n    return kAll;\n}\n\n"
       "}  // namespace kelvo::web\n")
file(WRITE ${OUTPUT}.tmp "${body}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)

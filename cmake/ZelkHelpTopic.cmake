# cmake -DCMARK=cmark-gfm -DINPUT=docs/manual/x.md -DOUTPUT=help/x.html -P ZelkHelpTopic.cmake
# Makes one help topic from one page of the manual: GitHub's Markdown (tables) through cmark-gfm,
# links to other pages (x.md) made links to their topics (x.html), each heading's anchor also its
# id, and the page wrapped with the <title> the help's search lists: "ZELKMAP Help: " and the
# page's first heading, or the text of a first line "<!-- title: ... -->".
execute_process(COMMAND ${CMARK} --unsafe --extension table ${INPUT}
  OUTPUT_VARIABLE body RESULT_VARIABLE failed ERROR_VARIABLE why)
if(failed)
  message(FATAL_ERROR "${CMARK} ${INPUT}: ${why}")
endif()

if(body MATCHES "^<!-- title: ([^\n]*) -->\n")
  set(title "${CMAKE_MATCH_1}")
  string(LENGTH "${CMAKE_MATCH_0}" skip)
  string(SUBSTRING "${body}" ${skip} -1 body)
elseif(body MATCHES "<h1>([^\n]*)</h1>")
  string(REGEX REPLACE "<[^>]*>" "" title "${CMAKE_MATCH_1}")
else()
  message(FATAL_ERROR "${INPUT}: a page of the manual begins with its heading")
endif()

# Only links inside the manual change: a link with a scheme stays as written.
string(REGEX REPLACE "href=\"([^\":#]*)\\.md([#\"])" "href=\"\\1.html\\2" body "${body}")
string(REGEX REPLACE "<(h[1-6])><a name=\"([^\"]*)\"></a>" "<\\1 id=\"\\2\"><a name=\"\\2\"></a>" body "${body}")
string(REPLACE "<table>" "<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\">" body "${body}")

file(WRITE ${OUTPUT} "<html>
<head>
<meta charset=\"utf-8\">
<title>ZELKMAP Help: ${title}</title>
</head>
<body>
${body}</body>
</html>
")

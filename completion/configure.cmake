# Makes the completion script from its template, with the names of the
# pieces that PIECE_WORDS prints from the table of pieces.
execute_process(COMMAND ${PIECE_WORDS} OUTPUT_VARIABLE NONATTACK_PIECES
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${INPUT} ${OUTPUT} @ONLY)

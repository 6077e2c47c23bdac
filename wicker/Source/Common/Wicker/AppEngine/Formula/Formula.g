// The skin formula language: numbers, names, calls and the usual operators,
// with the precedence of its parser rules (loosest first). Token numbers are
// fixed by FormulaVocab.tokens: the builders switch on them.
grammar Formula;

options {
  language = C;
  output = AST;
  ASTLabelType = pANTLR3_BASE_TREE;
  tokenVocab = FormulaVocab;
}

tokens {
  PARAM;
  NEGATE;
}

expression
  : logicalExpression EOF!
  ;

logicalExpression
  : andExpression (OR^ andExpression)*
  ;

andExpression
  : equalityExpression (AND^ equalityExpression)*
  ;

equalityExpression
  : relationalExpression ((EQUALS | NOTEQUALS)^ relationalExpression)*
  ;

relationalExpression
  : additiveExpression ((LTH | LTEQ | GT | GTEQ)^ additiveExpression)*
  ;

additiveExpression
  : multiplicativeExpression ((PLUS | MINUS)^ multiplicativeExpression)*
  ;

multiplicativeExpression
  : powerExpression ((MULT | DIV | MOD)^ powerExpression)*
  ;

// Left-associative: 2^3^2 is (2^3)^2.
powerExpression
  : unaryExpression (POW^ unaryExpression)*
  ;

// A prefix operator takes one primary expression: it binds tighter than ^
// and does not stack.
unaryExpression
  : primaryExpression
  | NOT^ primaryExpression
  | MINUS primaryExpression -> ^(NEGATE primaryExpression)
  ;

primaryExpression
  : LPAREN! logicalExpression RPAREN!
  | operand
  ;

operand
  : INTEGER
  | FLOAT
  | DATETIME
  | BOOLEAN
  | STRING
  | call
  | parameter
  ;

parameter
  : IDENT -> ^(PARAM IDENT)
  ;

call
  : IDENT^ LPAREN! (logicalExpression (COMMA! logicalExpression)*)? RPAREN!
  ;

// Lexer rules in priority order: when two match the same text, the first
// wins (so an exact "and" is the operator, "android" a name).
LPAREN : '(' ;
RPAREN : ')' ;
COMMA : ',' ;
OR : '||' | 'or' ;
AND : '&&' | 'and' ;
EQUALS : '==' | '=' ;
NOTEQUALS : '!=' | '<>' ;
LTH : '<' ;
LTEQ : '<=' ;
GT : '>' ;
GTEQ : '>=' ;
PLUS : '+' ;
MINUS : '-' ;
MULT : '*' ;
DIV : '/' ;
MOD : '%' ;
POW : '^' ;
NOT : '!' | 'not' ;

STRING
  : '\'' (EscapeSequence | ~('\\' | '\'' | '\u0000'..'\u001F'))* '\''
  ;

INTEGER : ('0'..'9')+ ;
FLOAT : ('0'..'9')* '.' ('0'..'9')+ ;
DATETIME : '#' (~'#')* '#' ;
BOOLEAN : 'true' | 'false' ;

IDENT
  : ('a'..'z' | 'A'..'Z' | '_' | '$') ('a'..'z' | 'A'..'Z' | '_' | '$' | '0'..'9' | '.')*
  ;

fragment EscapeSequence
  : '\\' ('n' | 'r' | 't' | '\'' | '\\' | UnicodeEscape)
  ;

fragment UnicodeEscape
  : 'u' HexDigit HexDigit HexDigit HexDigit
  ;

fragment HexDigit
  : '0'..'9' | 'a'..'f' | 'A'..'F'
  ;

WS
  : (' ' | '\t' | '\n' | '\u000C' | '\r') { $channel = 99; }
  ;
